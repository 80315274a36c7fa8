import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useRecordingServer, storeSettings } from '../../test/recording-server';

// The real client would send traffic; this one records what it was told.
const client = vi.hoisted(() => ({
  init: vi.fn((_key: string, options: { loaded?: () => void }) => options.loaded?.()),
  identify: vi.fn(),
  register: vi.fn(),
  capture: vi.fn(),
}));
vi.mock('posthog-js', () => ({ default: client }));

const server = useRecordingServer({ storeApiUrl: false });
beforeEach(() => {
  vi.resetModules();
  vi.clearAllMocks();
});

const fresh = () => import('./analytics');

describe('analytics start', () => {
  it('makes no request at all on a plain page without an API address', async () => {
    const { initAnalytics, track } = await fresh();
    await initAnalytics();
    track('app_opened');
    expect(server.requests).toHaveLength(0);
    expect(client.init).not.toHaveBeenCalled();
  });

  it.each([
    [{ enabled: false, key: 'k', anon_id: 'a', host: 'h' }],
    [{ enabled: true, key: '', anon_id: 'a', host: 'h' }],
    [{ enabled: true, key: 'k', host: 'h' }],
    [{ enabled: 'yes', key: 'k', anon_id: 'a', host: 'h' }],
  ])('stays off for the identity %j', async (identity) => {
    storeSettings({ apiUrl: server.origin, apiKey: 'secret' });
    server.route('GET /v1/analytics/identity', { json: identity });
    const { initAnalytics } = await fresh();
    await initAnalytics();
    expect(server.requests).toHaveLength(1);
    expect(client.init).not.toHaveBeenCalled();
  });

  it('starts with every automatic capture off, once, and sends only listed events', async () => {
    storeSettings({ apiUrl: server.origin, apiKey: 'secret' });
    server.route('GET /v1/analytics/identity', {
      json: { enabled: true, key: 'phc_key', anon_id: 'anon-7', host: 'http://127.0.0.1:9' },
    });
    const { initAnalytics, track } = await fresh();
    await initAnalytics();
    await initAnalytics();

    expect(server.requests).toHaveLength(1);
    expect(server.requests[0]?.headers.authorization).toBeUndefined();
    expect(client.init).toHaveBeenCalledTimes(1);
    expect(client.init.mock.calls[0]?.[0]).toBe('phc_key');
    expect(client.init.mock.calls[0]?.[1]).toMatchObject({
      api_host: 'http://127.0.0.1:9',
      bootstrap: { distinctID: 'anon-7' },
      autocapture: false,
      capture_pageview: false,
      capture_pageleave: false,
      disable_session_recording: true,
      advanced_disable_flags: true,
      person_profiles: 'never',
      ip: false,
    });
    expect(client.identify).toHaveBeenCalledWith('anon-7');
    expect(client.register).toHaveBeenCalledWith({ version: '0.1.0', platform: 'web' });

    track('model_chnaged', { from_model_hash: 'x' });
    track('feature_used', { feature_name: 'overlay' });
    expect(client.capture.mock.calls).toEqual([['feature_used', { feature_name: 'overlay' }]]);
  });
});

describe('events before the client is ready', () => {
  const identity = { enabled: true, key: 'phc_key', anon_id: 'anon-7', host: 'http://127.0.0.1:9' };

  /** The client loads when the test says, as the real one does seconds after start. */
  function loadLater(): () => void {
    let loadedCallback: (() => void) | undefined;
    client.init.mockImplementationOnce((_key: string, options: { loaded?: () => void }) => {
      loadedCallback = options.loaded;
    });
    return () => loadedCallback?.();
  }

  const sent = () => client.capture.mock.calls.map(([event, properties, options]) => [event, properties, options?.timestamp?.getTime()]);

  it('keeps the allowed ones and sends them in order, at their own time, once the client has loaded', async () => {
    const now = vi.spyOn(Date, 'now');
    storeSettings({ apiUrl: server.origin });
    server.route('GET /v1/analytics/identity', { json: identity });
    const load = loadLater();
    const { initAnalytics, track } = await fresh();
    now.mockReturnValue(1_000);
    track('app_opened');
    now.mockReturnValue(1_500);
    track('model_chnaged', { from_model_hash: 'x' });
    track('model_changed', { from_model_hash: 'a', to_model_hash: 'b' });
    await initAnalytics();
    now.mockReturnValue(2_000);
    track('feature_used', { feature_name: 'overlay' });
    expect(client.capture).not.toHaveBeenCalled();

    now.mockReturnValue(4_000);
    load();
    track('settings_changed');
    expect(sent()).toEqual([
      ['app_opened', {}, 1_000],
      ['model_changed', { from_model_hash: 'a', to_model_hash: 'b' }, 1_500],
      ['feature_used', { feature_name: 'overlay' }, 2_000],
      ['settings_changed', {}, undefined],
    ]);
  });

  it.each([
    ['a few at most', (track: (e: string) => void) => {
      for (let i = 0; i < 12; i++) track(i === 0 ? 'app_opened' : 'feature_used');
    }, 8],
    ['for a few tens of seconds', (track: (e: string) => void, now: ReturnType<typeof vi.spyOn>) => {
      now.mockReturnValue(0);
      track('app_opened');
      now.mockReturnValue(31_000);
      track('feature_used');
    }, 1],
  ])('keeps %s', async (_name, happen, kept) => {
    const now = vi.spyOn(Date, 'now').mockReturnValue(0);
    storeSettings({ apiUrl: server.origin });
    server.route('GET /v1/analytics/identity', { json: identity });
    const load = loadLater();
    const analytics = await fresh();
    happen(analytics.track, now);
    expect(analytics.earlyEventCountForTests()).toBe(kept);
    await analytics.initAnalytics();
    load();
    expect(client.capture).toHaveBeenCalledTimes(kept);
  });

  it.each([
    ['a plain page without an API address', () => {}],
    ['an identity that turns analytics off', () => {
      storeSettings({ apiUrl: server.origin });
      server.route('GET /v1/analytics/identity', { json: { ...identity, enabled: false } });
    }],
    ['an identity request that fails', () => {
      storeSettings({ apiUrl: server.origin });
      server.route('GET /v1/analytics/identity', { status: 500, text: 'down' });
    }],
  ])('keeps nothing once analytics are off: %s', async (_name, arrange) => {
    arrange();
    const { earlyEventCountForTests, initAnalytics, track } = await fresh();
    track('app_opened');
    await initAnalytics();
    expect(earlyEventCountForTests()).toBe(0);
    track('feature_used');
    expect(earlyEventCountForTests()).toBe(0);
    expect(client.capture).not.toHaveBeenCalled();
  });
});
