import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  apiFetch,
  cloudKeysHeaderValue,
  getAuthHeaders,
  invokeWithApiUrl,
  loadApiBase,
  resetApiBaseForTests,
  resolveApiBase,
  resolveResearchBase,
} from './core';
import { installFakeBridge } from '../../test/fake-bridge';
import { startRecordingServer, storeSettings, type RecordingServer } from '../../test/recording-server';

afterEach(() => {
  delete window.__KAVELUND_BRIDGE__;
  resetApiBaseForTests();
});

describe('resolveApiBase', () => {
  const cases: Array<{
    name: string;
    settings?: string;
    desktop?: { answer: unknown } | { rejects: true };
    base: string;
    research?: string;
  }> = [
    { name: 'plain page without a setting: own origin', base: '' },
    { name: 'setting wins, trailing slashes removed', settings: '{"apiUrl":"http://h:1/v1///"}', base: 'http://h:1/v1', research: 'http://h:1' },
    { name: 'research base drops /v1 after the slashes', settings: '{"apiUrl":"http://h:1/v1/"}', base: 'http://h:1/v1', research: 'http://h:1' },
    { name: 'research base keeps other endings', settings: '{"apiUrl":"http://h:1/v10"}', base: 'http://h:1/v10', research: 'http://h:1/v10' },
    { name: 'desktop: the program answer', desktop: { answer: 'http://127.0.0.1:9000' }, base: 'http://127.0.0.1:9000' },
    { name: 'desktop: an empty answer gives the default', desktop: { answer: '' }, base: 'http://127.0.0.1:8000' },
    { name: 'desktop: a rejected answer gives the default', desktop: { rejects: true }, base: 'http://127.0.0.1:8000' },
    { name: 'desktop: the setting still wins', settings: '{"apiUrl":"http://x/"}', desktop: { answer: 'http://y' }, base: 'http://x' },
    { name: 'empty setting counts as unset', settings: '{"apiUrl":""}', desktop: { answer: 'http://y' }, base: 'http://y' },
    { name: 'unparsable settings count as none', settings: 'not json', desktop: { answer: null }, base: 'http://127.0.0.1:8000' },
  ];
  for (const { name, settings, desktop, base, research } of cases) {
    it(name, async () => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
      if (settings !== undefined) window.localStorage.setItem('Kavelund-settings', settings);
      if (desktop) {
        installFakeBridge(
          'answer' in desktop
            ? { get_api_base: () => desktop.answer }
            : {},
        );
      }
      await loadApiBase();
      expect(resolveApiBase()).toBe(base);
      if (research !== undefined) expect(resolveResearchBase()).toBe(research);
      if (settings === 'not json') {
        expect(error).toHaveBeenCalledWith('[api] Failed to load settings from localStorage', expect.any(SyntaxError));
      }
    });
  }

  it('follows a changed setting at the next call', () => {
    storeSettings({ apiUrl: 'http://a' });
    expect(resolveApiBase()).toBe('http://a');
    storeSettings({ apiUrl: 'http://b' });
    expect(resolveApiBase()).toBe('http://b');
  });
});

describe('header sets', () => {
  const cases: Array<{
    name: string;
    apiKey?: unknown;
    cloud?: Record<string, string>;
    authorization: string | null;
    keys: unknown;
  }> = [
    { name: 'nothing stored', authorization: null, keys: null },
    { name: 'a text key', apiKey: 'sk-1', authorization: 'Bearer sk-1', keys: null },
    { name: 'a number key is sent as its decimal text', apiKey: 42, authorization: 'Bearer 42', keys: null },
    { name: 'a stored null never becomes "Bearer null"', apiKey: null, authorization: null, keys: null },
    { name: 'an empty key sends nothing', apiKey: '', authorization: null, keys: null },
    { name: 'a key a header cannot carry is left out', apiKey: 'ключ', authorization: null, keys: null },
    {
      name: 'only the Gemini key gives the single member google',
      cloud: { 'Kavelund-gemini-key': 'g' },
      authorization: null,
      keys: { google: 'g' },
    },
    {
      name: 'all keys in the fixed order, empty ones left out',
      cloud: {
        'Kavelund-openrouter-key': 'r',
        'Kavelund-anthropic-key': 'a',
        'Kavelund-openai-key': 'o',
        'Kavelund-gemini-key': '',
      },
      authorization: null,
      keys: { openai: 'o', anthropic: 'a', openrouter: 'r' },
    },
    {
      name: 'non-ASCII key characters travel escaped',
      cloud: { 'Kavelund-openai-key': 'sk-ключ😀' },
      authorization: null,
      keys: { openai: 'sk-ключ😀' },
    },
  ];

  let server: RecordingServer;
  beforeAll(async () => {
    server = await startRecordingServer();
    server.route('GET /v1/models', { json: { data: [] } });
  });
  afterAll(() => server.close());
  beforeEach(() => {
    server.requests.length = 0;
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  });

  for (const { name, apiKey, cloud, authorization, keys } of cases) {
    it(name, async () => {
      storeSettings(apiKey === undefined ? { apiUrl: server.origin } : { apiUrl: server.origin, apiKey });
      for (const [key, value] of Object.entries(cloud ?? {})) window.localStorage.setItem(key, value);
      const response = await apiFetch('/v1/models', { headers: { Authorization: 'from caller', 'X-Other': '1' } });
      expect(response.status).toBe(200);
      const seen = server.requests[0]?.headers ?? {};
      // The stored key replaces a caller's Authorization; without one the caller's stays.
      expect(seen['authorization']).toBe(authorization ?? 'from caller');
      expect(seen['x-other']).toBe('1');
      const header = seen['x-api-keys'];
      expect(header === undefined ? null : JSON.parse(String(header))).toEqual(keys);
      if (typeof header === 'string') expect(header).toMatch(/^[\x20-\x7e]*$/);
      expect(getAuthHeaders().get('Authorization')).toBe(authorization);
    });
  }

  it('escapes characters outside printable ASCII as \\u sequences', () => {
    expect(cloudKeysHeaderValue({ openai: 'é\u007f' })).toBe('{"openai":"\\u00e9\\u007f"}');
    expect(cloudKeysHeaderValue({})).toBeUndefined();
  });

  it('keeps what it read when the storage fails part way', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    window.localStorage.setItem('Kavelund-openai-key', 'o');
    const real = Storage.prototype.getItem;
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(function (this: Storage, key: string) {
      if (key === 'Kavelund-anthropic-key') throw new Error('denied');
      return real.call(this, key);
    });
    expect(cloudKeysHeaderValue()).toBe('{"openai":"o"}');
    expect(error).toHaveBeenCalledWith('[api] Failed to read cloud API keys from localStorage', expect.any(Error));
  });
});

describe('invokeWithApiUrl', () => {
  it('adds the API base, and explicit arguments win', async () => {
    const bridge = installFakeBridge({ fetch_models: () => [] });
    storeSettings({ apiUrl: 'http://a/' });
    await invokeWithApiUrl('fetch_models', { extra: 1 });
    await invokeWithApiUrl('fetch_models', { apiUrl: 'http://b' });
    expect(bridge.calls.map((call) => call.args)).toEqual([
      { apiUrl: 'http://a', extra: 1 },
      { apiUrl: 'http://b' },
    ]);
  });
});
