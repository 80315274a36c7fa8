import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeSettings } from '../../../test/recording-server';
import { CHECK_ROUNDS, NOT_CONFIRMED_TEXT, connectFailureText, runConnectFlow } from './connect-flow';

describe('connect flow', () => {
  let requests: string[];
  let connectedAfterChecks: number;

  beforeEach(() => {
    vi.useFakeTimers();
    storeSettings({ apiUrl: 'http://api.test' });
    requests = [];
    connectedAfterChecks = Infinity;
    vi.stubGlobal('fetch', async (url: string, init?: RequestInit) => {
      const path = url.replace('http://api.test', '');
      requests.push(`${init?.method ?? 'GET'} ${path}`);
      if (path.endsWith('/connect')) return Response.json({ status: 'connected' });
      if (path === '/v1/connectors') {
        const checks = requests.filter((r) => r === 'GET /v1/connectors').length;
        return Response.json({ connectors: [{ connector_id: 'notion', display_name: 'Notion', connected: checks >= connectedAfterChecks }] });
      }
      return Response.json({ status: 'started' });
    });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  const run = () => {
    const progress: string[] = [];
    const installed: unknown[] = [];
    const flow = runConnectFlow('notion', { token: 'ntn_1' }, {
      signal: new AbortController().signal,
      report: (text) => progress.push(text),
      installList: (list) => installed.push(list),
    });
    return { flow, progress, installed };
  };

  it('connects, waits for the server to list it connected, then starts the first sync', async () => {
    connectedAfterChecks = 3;
    const { flow, progress, installed } = run();
    await vi.advanceTimersByTimeAsync(3 * 2000 + 1500);
    await expect(flow).resolves.toBeUndefined();
    expect(progress).toEqual([
      'Connecting...',
      'Connected! Starting sync...',
      'Authenticating...',
      'Authenticating...',
      'Syncing data...',
    ]);
    expect(installed).toHaveLength(1);
    expect(requests.at(-1)).toBe('POST /v1/connectors/notion/sync');
  });

  it('ends as a failure, with no sync, when the last check still shows no connection', async () => {
    const { flow, progress } = run();
    const outcome = expect(flow).rejects.toThrow(NOT_CONFIRMED_TEXT);
    await vi.advanceTimersByTimeAsync(CHECK_ROUNDS * 2000);
    await outcome;
    expect(progress.filter((p) => p === 'Authenticating...')).toHaveLength(5);
    expect(progress.filter((p) => p === 'Waiting for connection...')).toHaveLength(15);
    expect(requests.filter((r) => r.includes('/sync'))).toEqual([]);
  });
});

describe('connect failure text', () => {
  const appPassword =
    "Invalid credentials — make sure you're using an App Password (16 characters), not your regular Gmail password.";
  it.each([
    ['gmail_imap', new Error('Invalid credentials: LOGIN failed'), appPassword],
    ['gmail_imap', new Error('auth refused'), appPassword],
    ['gmail_imap', new Error('Login refused'), 'Login refused'],
    ['gmail', new Error('bad credentials'), 'bad credentials'],
    ['notion', new Error(''), 'Connection failed'],
    ['notion', 'Failed to open URL: no handler', 'Failed to open URL: no handler'],
  ])('%s failing with %j shows %j', (id, error, text) => {
    expect(connectFailureText(id, error)).toBe(text);
  });
});
