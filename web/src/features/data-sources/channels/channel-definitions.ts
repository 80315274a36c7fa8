// Messaging channels that are set up with tokens: today one, a Slack bot in
// socket mode, with the app manifest the user pastes into Slack.
import type { ChannelBinding } from '../../../lib/records';

export interface ChannelField {
  key: string;
  label: string;
  placeholder: string;
  type: 'text' | 'password';
  required: boolean;
}

export interface ChannelDefinition {
  type: string;
  name: string;
  icon: string;
  description: string;
  /** A text starting with "COPYABLE:" is a block with a Copy button. */
  setupSteps: string[];
  fields: ChannelField[];
  activeLabel(config: ChannelBinding['config']): string;
  howToUse(config: ChannelBinding['config']): string;
}

export const COPYABLE_PREFIX = 'COPYABLE:';

const manifest = {
  display_information: { name: 'Kavelund' },
  features: {
    app_home: { home_tab_enabled: true, messages_tab_enabled: true, messages_tab_read_only_enabled: false },
    bot_user: { display_name: 'Kavelund', always_online: true },
  },
  oauth_config: {
    scopes: {
      bot: [
        'chat:write',
        'im:write',
        'im:read',
        'im:history',
        'mpim:read',
        'mpim:history',
        'users:read',
        'channels:read',
        'channels:history',
        'channels:join',
        'groups:read',
        'groups:history',
        'app_mentions:read',
      ],
    },
  },
  settings: { event_subscriptions: { bot_events: ['message.im'] }, socket_mode_enabled: true },
};

/** Compact JSON, members in the order Slack's manifest editor shows them. */
export const slackAppManifest: string = JSON.stringify(manifest);

export const channelDefinitions: readonly ChannelDefinition[] = [
  {
    type: 'slack',
    name: 'Slack',
    icon: '#',
    description: 'DM your agent in any Slack workspace',
    setupSteps: [
      '1. Go to api.slack.com/apps, click "Create New App" and choose "From an app manifest".',
      '2. Select your workspace, choose JSON as the format and paste this manifest (use Copy):',
      `${COPYABLE_PREFIX}${slackAppManifest}`,
      '3. Click "Next", review, "Create", then "Install App" → "Install to Workspace" → "Allow".',
      '4. Under "OAuth & Permissions" copy the "Bot User OAuth Token" (starts with xoxb-).',
      '5. Under "Basic Information" → "App-Level Tokens" click "Generate Token and Scopes": name it "socket", "Add Scope" connections:write, "Generate", and copy the token (starts with xapp-).',
      '6. Optional: under "Display Information" upload the Kavelund icon as the app icon.',
      '7. Paste both tokens below and click Connect.',
    ],
    fields: [
      { key: 'bot_token', label: 'Bot Token', placeholder: 'xoxb-...', type: 'password', required: true },
      { key: 'app_token', label: 'App Token', placeholder: 'xapp-...', type: 'password', required: true },
    ],
    activeLabel: () => 'Connected to Slack',
    howToUse: () => 'Open Slack and DM @Kavelund to talk to your agent.',
  },
];

/** The configuration sent when binding: trimmed values, blank ones left out. */
export function channelConfig(fields: readonly ChannelField[], values: Readonly<Record<string, string>>): Record<string, string> {
  const config: Record<string, string> = {};
  for (const field of fields) {
    const value = (values[field.key] ?? '').trim();
    if (value !== '') config[field.key] = value;
  }
  return config;
}
