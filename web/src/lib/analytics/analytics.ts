// Anonymous product events. They start only when the local server hands out
// an analytics identity; nothing is captured automatically, and every
// failure is silent: the interface works the same without them. The client
// loads on demand, seconds after start: allowed events that come before it is
// ready wait in a short queue and go out in order once it is.
import type { PostHog } from 'posthog-js';
import { readJson, resolveApiBase, serverFetch } from '../api';
import type { AnalyticsIdentity } from '../records';
import { setFeatureUsedReporter } from '../../store';
import { ANALYTICS_VERSION, isAnalyticsEvent, type AnalyticsEvent } from './events';
import { detectPlatform } from './platform';

const IDENTITY_TIMEOUT_MS = 10_000;

/** Events kept until the client is ready: this many at most, each for this long. */
export const EARLY_EVENT_LIMIT = 8;
export const EARLY_EVENT_MAX_AGE_MS = 30_000;

interface EarlyEvent {
  event: AnalyticsEvent;
  properties: Record<string, unknown>;
  at: number;
}

let started = false;
let loaded = false;
let off = false;
let client: PostHog | null = null;
let early: EarlyEvent[] = [];

/** Analytics will not start in this page: nothing more is kept. */
function turnOff(): void {
  off = true;
  early = [];
}

function send(event: AnalyticsEvent, properties: Record<string, unknown>, at?: number): void {
  try {
    if (at === undefined) client?.capture(event, properties);
    else client?.capture(event, properties, { timestamp: new Date(at) });
  } catch {
    // Ignored: an event is never worth a failure.
  }
}

const stillFresh = (now: number) => (kept: EarlyEvent) => now - kept.at <= EARLY_EVENT_MAX_AGE_MS;

/** Once the client has loaded and knows the user: the kept events, oldest first, at the time they happened. */
function sendEarlyEvents(): void {
  if (!loaded || !client) return;
  const due = early.filter(stillFresh(Date.now()));
  early = [];
  for (const kept of due) send(kept.event, kept.properties, kept.at);
}

/** Test hook: how many events wait for the client. */
export function earlyEventCountForTests(): number {
  return early.length;
}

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
  const response = await serverFetch(`${base}/v1/analytics/identity`, { signal: AbortSignal.timeout(IDENTITY_TIMEOUT_MS) });
  if (!response.ok) return null;
  return usableIdentity(await readJson(response, 'Failed to fetch the analytics identity'));
}

/** Started once by the boot sequence; never retried. */
export async function initAnalytics(): Promise<void> {
  if (started) return;
  started = true;
  setFeatureUsedReporter((featureName) => track('feature_used', { feature_name: featureName }));
  try {
    const base = resolveApiBase();
    if (base === '') return turnOff();
    const identity = await fetchIdentity(base);
    if (!identity) return turnOff();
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
        sendEarlyEvents();
      },
    });
    posthog.identify(identity.anon_id);
    posthog.register({ version: ANALYTICS_VERSION, platform: detectPlatform() });
    client = posthog;
    sendEarlyEvents();
  } catch {
    // Analytics stay off for the life of the page.
    turnOff();
  }
}

/**
 * Sends one allowed event. Before the client is ready it is kept (a few, for
 * a few tens of seconds) and sent once the client is; once analytics are
 * known to be off, nothing is kept.
 */
export function track(event: string, properties: Record<string, unknown> = {}): void {
  if (off || !isAnalyticsEvent(event)) return;
  if (loaded && client) {
    send(event, properties);
    return;
  }
  const now = Date.now();
  early = early.filter(stillFresh(now));
  if (early.length < EARLY_EVENT_LIMIT) early.push({ event, properties, at: now });
}
