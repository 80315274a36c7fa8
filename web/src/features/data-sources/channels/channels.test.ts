import { describe, expect, it } from 'vitest';
import { channelConfig, channelDefinitions, slackAppManifest } from './channel-definitions';
import { sendblueWebhookAddress } from './sendblue';

describe('Slack app manifest', () => {
  it('is the exact compact JSON Slack is given', () => {
    expect(slackAppManifest).toBe(
      '{"display_information":{"name":"Kavelund"},' +
        '"features":{"app_home":{"home_tab_enabled":true,"messages_tab_enabled":true,"messages_tab_read_only_enabled":false},' +
        '"bot_user":{"display_name":"Kavelund","always_online":true}},' +
        '"oauth_config":{"scopes":{"bot":["chat:write","im:write","im:read","im:history","mpim:read","mpim:history",' +
        '"users:read","channels:read","channels:history","channels:join","groups:read","groups:history","app_mentions:read"]}},' +
        '"settings":{"event_subscriptions":{"bot_events":["message.im"]},"socket_mode_enabled":true}}',
    );
  });

  it('stands in the setup steps as the one copyable block', () => {
    const steps = channelDefinitions[0]?.setupSteps ?? [];
    expect(steps.filter((step) => step.startsWith('COPYABLE:'))).toEqual([`COPYABLE:${slackAppManifest}`]);
    expect(steps.filter((step) => !step.startsWith('COPYABLE:')).map((step) => step.slice(0, 3))).toEqual(
      ['1. ', '2. ', '3. ', '4. ', '5. ', '6. ', '7. '],
    );
  });
});

describe('SendBlue webhook address', () => {
  it.each([
    ['  https://abc.ngrok-free.app///  ', 'https://abc.ngrok-free.app/v1/channels/sendblue/webhook'],
    ['https://abc.ngrok-free.app', 'https://abc.ngrok-free.app/v1/channels/sendblue/webhook'],
    ['https://abc.ngrok-free.app/base/', 'https://abc.ngrok-free.app/base/v1/channels/sendblue/webhook'],
  ])('%j becomes %s', (typed, address) => {
    expect(sendblueWebhookAddress(typed)).toBe(address);
  });
});

describe('channel configuration', () => {
  it('sends trimmed values and leaves blank ones out', () => {
    const fields = channelDefinitions[0]?.fields ?? [];
    expect(channelConfig(fields, { bot_token: ' xoxb-1 ', app_token: '   ' })).toEqual({ bot_token: 'xoxb-1' });
  });
});
