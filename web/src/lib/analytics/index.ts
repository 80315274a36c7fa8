// Anonymous usage analytics: the one gateway to the analytics client.
export { ANALYTICS_EVENTS, ANALYTICS_VERSION, type AnalyticsEvent } from './events';
export { initAnalytics, track } from './analytics';
export { hashId } from './hash-id';
export { detectPlatform } from './platform';
export { useAppOpenedEvent, useModelChangeTracking } from './use-app-events';
