// The connectors this interface knows how to set up: names, what they count,
// setup steps and credential forms. The server decides what is connectable;
// an entry it lists without a definition here still shows, with its own name.
import type { CredentialFieldName } from './credentials';

export type AuthType = 'oauth' | 'local' | 'filesystem';
export type ConnectorCategory = 'communication' | 'documents' | 'pim' | 'other';

export interface SetupStep {
  label: string;
  url?: string;
  urlLabel?: string;
}

export interface InputField {
  name: CredentialFieldName;
  placeholder: string;
  type: 'text' | 'password';
}

export interface ConnectorDefinition {
  connector_id: string;
  display_name: string;
  auth_type: AuthType;
  category: ConnectorCategory;
  icon: string;
  color: string;
  description: string;
  unitLabel: string;
  steps: SetupStep[];
  inputFields?: InputField[];
  troubleshooting?: string[];
}

const redirectUri = (id: string): string => `http://localhost:8000/v1/connectors/${id}/oauth/callback`;

const googleClientFields: InputField[] = [
  { name: 'clientId', placeholder: 'Client ID', type: 'text' },
  { name: 'clientSecret', placeholder: 'Client Secret', type: 'password' },
];

const CONSOLE = 'https://console.cloud.google.com';
const CREDENTIALS_PAGE = `${CONSOLE}/apis/credentials`;

function googleSteps(id: string, api: string, apiPath: string, first: SetupStep): SetupStep[] {
  return [
    first,
    { label: `Enable the ${api}.`, url: `${CONSOLE}/apis/library/${apiPath}`, urlLabel: `Enable ${api.replace('Google ', '')}` },
    {
      label: `Create an "OAuth client ID" of type "Web application" with the authorised redirect URI ${redirectUri(id)}.`,
      url: CREDENTIALS_PAGE,
      urlLabel: 'Open Credentials',
    },
  ];
}

function fullDiskAccessSteps(app: string): SetupStep[] {
  return [
    { label: 'Open System Settings → Privacy & Security → Full Disk Access.' },
    { label: 'Add Terminal.app (or the terminal you use) and, for the desktop app, Kavelund.app.' },
    { label: `Switch it on and restart. ${app} is detected automatically — no credentials needed.` },
  ];
}

export const connectorCatalog: readonly ConnectorDefinition[] = [
  {
    connector_id: 'upload', display_name: 'Upload / Paste', auth_type: 'filesystem', category: 'other',
    icon: 'FileUp', color: 'text-blue-400', description: 'Paste text or upload documents', unitLabel: 'documents',
    steps: [{ label: 'Paste text or upload files (.txt, .md, .pdf, .docx, .csv) to add them to your knowledge base.' }],
    inputFields: [],
  },
  {
    connector_id: 'gmail_imap', display_name: 'Gmail', auth_type: 'oauth', category: 'communication',
    icon: 'Mail', color: 'text-red-400', description: 'Email messages and threads', unitLabel: 'emails',
    steps: [
      {
        label:
          'With 2-Step Verification on, generate a 16-character App Password (Mail → Other → "Kavelund") and paste it below. Use the app password, not your regular Gmail password.',
        url: 'https://myaccount.google.com/apppasswords',
        urlLabel: 'How to get an app password',
      },
    ],
    inputFields: [
      { name: 'email', placeholder: 'you@gmail.com', type: 'text' },
      { name: 'password', placeholder: 'App password (xxxx xxxx xxxx xxxx)', type: 'password' },
    ],
    troubleshooting: [
      "Don't see App Passwords? Make sure 2-Step Verification is enabled first.",
      'Google Workspace user? Your admin may need to enable App Passwords for your organization.',
    ],
  },
  {
    connector_id: 'slack', display_name: 'Slack', auth_type: 'oauth', category: 'communication',
    icon: 'Hash', color: 'text-purple-400', unitLabel: 'messages',
    description: 'Read messages from every channel, private channel, DM, and group DM you have access to',
    steps: [
      {
        label: 'Click "Create New App" → "From scratch", name it "Kavelund" and pick your workspace.',
        url: 'https://api.slack.com/apps',
        urlLabel: 'Open Slack Apps',
      },
      {
        label:
          'Under "OAuth & Permissions" add these User Token Scopes (not Bot Token Scopes): channels:history, channels:read, groups:history, groups:read, im:history, im:read, mpim:history, mpim:read, users:read.',
      },
      { label: 'Click "Install App" → "Install to Workspace" → "Allow", then copy the "User OAuth Token" (it starts with xoxp-, not xoxb-).' },
      { label: 'Paste the user token below.' },
    ],
    inputFields: [{ name: 'token', placeholder: 'xoxp-...', type: 'password' }],
  },
  {
    connector_id: 'notion', display_name: 'Notion', auth_type: 'oauth', category: 'documents',
    icon: 'FileText', color: 'text-gray-300', description: 'Pages and databases', unitLabel: 'pages',
    steps: [
      {
        label: 'Click "+ New integration", name it "Kavelund", choose your workspace and submit.',
        url: 'https://www.notion.so/my-integrations',
        urlLabel: 'Open Notion Integrations',
      },
      { label: 'Copy the "Internal Integration Secret" and paste it below.' },
      {
        label:
          'Share pages: on a top-level page open "..." → "Connections" → "Add connections" and search "Kavelund". Its sub-pages are shared with it.',
      },
    ],
    inputFields: [{ name: 'token', placeholder: 'ntn_...', type: 'password' }],
  },
  {
    connector_id: 'granola', display_name: 'Granola', auth_type: 'oauth', category: 'documents',
    icon: 'Mic', color: 'text-amber-400', description: 'AI meeting notes', unitLabel: 'meeting notes',
    steps: [
      { label: 'In the Granola desktop app open Settings (gear, bottom-left) → "API".' },
      { label: 'Click "Generate API Key" (or copy your existing key) and paste it below.' },
    ],
    inputFields: [{ name: 'token', placeholder: 'grn_...', type: 'password' }],
  },
  {
    connector_id: 'imessage', display_name: 'iMessage', auth_type: 'local', category: 'communication',
    icon: 'MessageSquare', color: 'text-green-400', description: 'macOS Messages history', unitLabel: 'messages',
    steps: fullDiskAccessSteps('iMessage'),
  },
  {
    connector_id: 'obsidian', display_name: 'Obsidian', auth_type: 'filesystem', category: 'documents',
    icon: 'FolderOpen', color: 'text-purple-300', description: 'Markdown vault', unitLabel: 'notes',
    steps: [
      { label: 'Find your vault path: in Obsidian click the vault name at the bottom left → "Manage Vaults" (on macOS usually ~/Documents/MyVault).' },
      { label: 'Paste the full path below. All .md files in the vault are indexed.' },
    ],
    inputFields: [{ name: 'path', placeholder: '/Users/you/Documents/MyVault', type: 'text' }],
  },
  {
    connector_id: 'gdrive', display_name: 'Google Drive', auth_type: 'oauth', category: 'documents',
    icon: 'FolderOpen', color: 'text-blue-400', description: 'Docs, Sheets, and files', unitLabel: 'files',
    steps: [
      ...googleSteps('gdrive', 'Google Drive API', 'drive.googleapis.com', {
        label: 'In the Google Cloud console create or select a project.',
        url: `${CONSOLE}/projectcreate`,
        urlLabel: 'Create Project',
      }),
      { label: 'Paste the Client ID and Client Secret and click Connect. A Google sign-in window opens.' },
    ],
    inputFields: googleClientFields,
  },
  {
    connector_id: 'gcalendar', display_name: 'Google Calendar', auth_type: 'oauth', category: 'pim',
    icon: 'Calendar', color: 'text-blue-400', description: 'Events and meetings', unitLabel: 'events',
    steps: [
      ...googleSteps('gcalendar', 'Google Calendar API', 'calendar-json.googleapis.com', {
        label: 'Use your Drive project or create one.',
        url: CONSOLE,
        urlLabel: 'Open Console',
      }),
      { label: 'Paste the Client ID and Client Secret. The Drive client can be reused by adding this redirect URI to it.' },
    ],
    inputFields: googleClientFields,
  },
  {
    connector_id: 'gcontacts', display_name: 'Google Contacts', auth_type: 'oauth', category: 'pim',
    icon: 'Users', color: 'text-blue-400', description: 'People and contact info', unitLabel: 'contacts',
    steps: [
      ...googleSteps('gcontacts', 'People API', 'people.googleapis.com', {
        label: 'Use your Drive project or create one.',
        url: CONSOLE,
        urlLabel: 'Open Console',
      }),
      { label: 'Paste the Client ID and Client Secret.' },
    ],
    inputFields: googleClientFields,
  },
  {
    connector_id: 'apple_notes', display_name: 'Apple Notes', auth_type: 'local', category: 'documents',
    icon: 'FileText', color: 'text-yellow-400', description: 'macOS Notes app', unitLabel: 'notes',
    steps: fullDiskAccessSteps('Apple Notes'),
  },
  {
    connector_id: 'apple_contacts', display_name: 'Apple Contacts', auth_type: 'local', category: 'pim',
    icon: 'Users', color: 'text-orange-400', description: 'macOS Contacts app', unitLabel: 'contacts',
    steps: fullDiskAccessSteps('Apple Contacts'),
  },
  {
    connector_id: 'outlook', display_name: 'Outlook', auth_type: 'oauth', category: 'communication',
    icon: 'Mail', color: 'text-blue-400', description: 'Microsoft email and calendar', unitLabel: 'emails',
    steps: [
      {
        label:
          'In the Azure portal open App Registrations → "+ New registration", name it "Kavelund" and choose "Accounts in any organizational directory and personal Microsoft accounts".',
        url: 'https://portal.azure.com/#view/Microsoft_AAD_RegisteredApps/ApplicationsListBlade',
        urlLabel: 'Open Azure App Registrations',
      },
      { label: `"Authentication" → "Add a platform" → "Web", with the redirect URI ${redirectUri('outlook')}.` },
      { label: '"API Permissions" → Microsoft Graph → Delegated: add Mail.Read and Calendars.Read.' },
      { label: '"Certificates & secrets" → "New client secret", and copy its Value at once.' },
      { label: 'Copy the Application (client) ID from "Overview" and paste both below.' },
    ],
    inputFields: [
      { name: 'clientId', placeholder: 'Application (client) ID', type: 'text' },
      { name: 'clientSecret', placeholder: 'Client Secret Value', type: 'password' },
    ],
  },
  {
    connector_id: 'dropbox', display_name: 'Dropbox', auth_type: 'oauth', category: 'documents',
    icon: 'FolderOpen', color: 'text-blue-300', description: 'Cloud file storage', unitLabel: 'files',
    steps: [
      {
        label: 'In the Dropbox App Console click "Create app" → "Scoped access" → "Full Dropbox".',
        url: 'https://www.dropbox.com/developers/apps',
        urlLabel: 'Open Dropbox App Console',
      },
      { label: `In "Settings" → "OAuth 2" → "Redirect URIs" add ${redirectUri('dropbox')}.` },
      { label: 'Under "Permissions" tick files.metadata.read and files.content.read, then "Submit".' },
      { label: 'Copy the App key (Client ID) and App secret (Client Secret) and paste them below.' },
    ],
    inputFields: [
      { name: 'clientId', placeholder: 'App key (Client ID)', type: 'text' },
      { name: 'clientSecret', placeholder: 'App secret (Client Secret)', type: 'password' },
    ],
  },
  {
    connector_id: 'whatsapp', display_name: 'WhatsApp', auth_type: 'oauth', category: 'communication',
    icon: 'MessageSquare', color: 'text-green-400', description: 'WhatsApp messages (Meta Cloud API)', unitLabel: 'messages',
    steps: [
      {
        label: 'On Meta for Developers click "Create App" and choose the type "Business".',
        url: 'https://developers.facebook.com/apps',
        urlLabel: 'Open Meta Developer Portal',
      },
      { label: 'Under WhatsApp click "Set up", add a test number, open "API Setup" and copy the temporary access token.' },
      { label: 'Copy the Phone Number ID and the access token and paste them below as PhoneNumberID:AccessToken.' },
    ],
    inputFields: [{ name: 'token', placeholder: 'PhoneNumberID:AccessToken', type: 'password' }],
  },
];

/** The definition for a server connector id; the OAuth "gmail" shares the Gmail entry. */
export function findCatalogEntry(connectorId: string): ConnectorDefinition | undefined {
  const id = connectorId === 'gmail' ? 'gmail_imap' : connectorId;
  return connectorCatalog.find((entry) => entry.connector_id === id);
}
