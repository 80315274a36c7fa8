// Anonymous product events. They start only when the local server hands out
// an analytics identity; nothing is captured automatically, and every
// failure is silent: the interface works the same without them.
import type { PostHog } from 'posthog-js';
import { resolveApiBase } from '../api';
import type { AnalyticsIdentity } from '../records';
import { setFeatureUsedReporter } from '../../store';
import { ANALYTICS_VERSION, isAnalyticsEvent } from './events';
import { detectPlatform } from './platform';

const IDENTITY_TIMEOUT_MS = 10_000;

let started = false;
let loaded = false;
let client: PostHog | null = null;

function usableIdentity(value: unknown): AnalyticsIdentity | null {
  if (typeof value !== 'object' || value === null) return null;
  const identity = value as Partial<Record<keyof AnalyticsIdentity, unknown>>;
  if (identity.enabled !== true) return null;
  if (typeof identity.key !== 'string' || identity.key === '') return null;
  if (typeof identity.anon_id !== 'string' || identity.anon_id === '') return null;
  return {
    enabled: true,
    key: identity.key,
    anon_id: identity.anon_id,
    host: typeof identity.host === 'string' ? identity.host : '',
  };
}

async function fetchIdentity(base: string): Promise<AnalyticsIdentity | null> {
  const response = await fetch(`${base}/v1/analytics/identity`, { signal: AbortSignal.timeout(IDENTITY_TIMEOUT_MS) });
  if (!response.ok) return null;
  return usableIdentity(await response.json());
}

/** Started once by the boot sequence; never retried. */
export async function initAnalytics(): Promise<void> {
  if (started) return;
  started = true;
  setFeatureUsedReporter((featureName) => track('feature_used', { feature_name: featureName }));
  try {
    const base = resolveApiBase();
    if (base === '') return;
    const identity = await fetchIdentity(base);
    if (!identity) return;
    // Loaded only when needed, so a page without analytics never downloads the client.
    const { default: posthog } = await import('posthog-js');
    posthog.init(identity.key, {
      ...(identity.host ? { api_host: identity.host } : {}),
      bootstrap: { distinctID: identity.anon_id },
      autocapture: false,
      capture_pageview: false,
      capture_pageleave: false,
      disable_session_recording: true,
      advanced_disable_flags: true,
      person_profiles: 'never',
      ip: false,
      rageclick: false,
      capture_dead_clicks: false,
      capture_exceptions: false,
      capture_heatmaps: false,
      capture_performance: false,
      disable_surveys: true,
      disable_product_tours: true,
      disable_web_experiments: true,
      // No scripts fetched from the analytics host at run time.
      disable_external_dependency_loading: true,
      loaded: () => {
        loaded = true;
      },
    });
    posthog.identify(identity.anon_id);
    posthog.register({ version: ANALYTICS_VERSION, platform: detectPlatform() });
    client = posthog;
  } catch {
    // Analytics stay off for the life of the page.
  }
}

/** Sends one allowed event once the client has loaded; earlier events are dropped, not queued. */
export function track(event: string, properties: Record<string, unknown> = {}): void {
  if (!loaded || !client || !isAnalyticsEvent(event)) return;
  try {
    client.capture(event, properties);
  } catch {
    // Ignored: an event is never worth a failure.
  }
}
