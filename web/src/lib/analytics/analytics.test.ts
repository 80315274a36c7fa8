import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startRecordingServer, storeSettings, type RecordingServer } from '../../test/recording-server';

// The real client would send traffic; this one records what it was told.
const client = vi.hoisted(() => ({
  init: vi.fn((_key: string, options: { loaded?: () => void }) => options.loaded?.()),
  identify: vi.fn(),
  register: vi.fn(),
  capture: vi.fn(),
}));
vi.mock('posthog-js', () => ({ default: client }));

let server: RecordingServer;
beforeAll(async () => {
  server = await startRecordingServer();
});
afterAll(() => server.close());
beforeEach(() => {
  vi.resetModules();
  vi.clearAllMocks();
  server.requests.length = 0;
  server.routes.clear();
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
    track('app_opened'); // before the client loaded: dropped, not queued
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
