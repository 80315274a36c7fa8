// The product events the analytics may send; anything else is dropped.
export const ANALYTICS_EVENTS = [
  'install_started',
  'install_stage_completed',
  'install_completed',
  'install_failed',
  'uninstall_started',
  'app_opened',
  'setup_completed',
  'first_chat_sent',
  'chat_session_ended',
  'tool_first_used',
  'model_changed',
  'connector_auth_completed',
  'feature_used',
  'feedback_submitted',
  'error_shown_to_user',
  'settings_changed',
  'usage_daily_summary',
] as const;

export type AnalyticsEvent = (typeof ANALYTICS_EVENTS)[number];

export const ANALYTICS_VERSION = '0.1.0';

const allowed: ReadonlySet<string> = new Set(ANALYTICS_EVENTS);

export function isAnalyticsEvent(name: string): name is AnalyticsEvent {
  return allowed.has(name);
}
