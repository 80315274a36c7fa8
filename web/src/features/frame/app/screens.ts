// Every screen but the chat, and the dialogs the frame opens over it: one
// module that the frame evaluates on demand (lazy-screens.tsx).
export { AgentsPage } from '../../agents/AgentsPage';
export { DashboardPage } from '../../dashboard/DashboardPage';
export { DataSourcesPage } from '../../data-sources/DataSourcesPage';
export { LogsPage } from '../../logs/LogsPage';
export { OptInModal } from '../../optin/OptInModal';
export { ModelPalette } from '../../palette/ModelPalette';
export { SettingsPage } from '../../settings/SettingsPage';
export { GetStartedPage } from '../../welcome/GetStartedPage';
