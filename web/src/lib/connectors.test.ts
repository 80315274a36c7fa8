import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  OAUTH_TIMEOUT_TEXT,
  SIGN_IN_WINDOW_BLOCKED_TEXT,
  connectBody,
  connectConnector,
  disconnectConnector,
  getConnector,
  getSyncStatus,
  listConnectors,
  oauthStartUrl,
  startOAuthFlow,
  startSync,
} from './connectors';
import { useRecordingServer, storeSettings } from '../test/recording-server';
import { installFakeBridge } from '../test/fake-bridge';

const server = useRecordingServer();

describe('connectors requests', () => {
  it('listConnectors answers an empty list when the member is absent', async () => {
    server.route('GET /v1/connectors', { json: {} });
    expect(await listConnectors()).toEqual([]);
  });

  it('encodes ids in the path and keeps them unchanged in failure texts', async () => {
    const id = 'my drive/2';
    const encoded = '/v1/connectors/my%20drive%2F2';
    for (const route of ['GET ', 'POST /connect', 'POST /disconnect', 'GET /sync', 'POST /sync']) {
      const [method, rest] = route.split(' ');
      server.route(`${method} ${encoded}${rest}`, { status: 500, text: 'down' });
    }
    server.route(`GET ${encoded}`, { status: 500, text: 'down' });
    const cases: Array<[() => Promise<unknown>, string]> = [
      [() => listConnectors(), 'Failed to list connectors: 404'],
      [() => getConnector(id), 'Failed to get connector my drive/2: 500'],
      [() => connectConnector(id), 'Internal Server Error'],
      [() => disconnectConnector(id), 'Failed to disconnect my drive/2: 500'],
      [() => getSyncStatus(id), 'Failed to get sync status for my drive/2: 500'],
      [() => startSync(id), 'Internal Server Error'],
    ];
    for (const [call, message] of cases) await expect(call()).rejects.toThrow(message);
    expect(server.requests.slice(1).map((request) => `${request.method} ${request.url}`)).toEqual([
      `GET ${encoded}`,
      `POST ${encoded}/connect`,
      `POST ${encoded}/disconnect`,
      `GET ${encoded}/sync`,
      `POST ${encoded}/sync`,
    ]);
  });

  it('connect and sync prefer the detail of a JSON failure, else the fixed text', async () => {
    server.route('POST /v1/connectors/gmail/connect', { status: 400, json: { detail: 'Bad password' } });
    await expect(connectConnector('gmail', { email: 'a', password: 'b' })).rejects.toThrow('Bad password');
    server.route('POST /v1/connectors/gmail/connect', { status: 400, json: { other: 1 } });
    await expect(connectConnector('gmail')).rejects.toThrow('Failed to connect gmail: 400');
    server.route('POST /v1/connectors/gmail/sync', { status: 409, json: { detail: '' } });
    await expect(startSync('gmail')).rejects.toThrow('Sync failed: 409');
  });

  it('connect answers the server object', async () => {
    server.route('POST /v1/connectors/gdrive/connect', { json: { status: 'oauth_required', oauth_start: '/x' } });
    expect(await connectConnector('gdrive', { clientId: 'c' })).toEqual({ status: 'oauth_required', oauth_start: '/x' });
    expect(JSON.parse(server.requests[0]?.body ?? '')).toEqual({ clientId: 'c' });
    expect(server.requests[0]?.headers['content-type']).toBe('application/json');
  });
});

describe('connectBody', () => {
  const cases: Array<[string, Parameters<typeof connectBody>[0], Record<string, string>]> = [
    ['client id wins over path and token', { clientId: 'c', path: '/p', token: 't' }, { clientId: 'c' }],
    ['client secret only beside a client id', { clientId: 'c', clientSecret: 's', token: 't' }, { clientId: 'c', clientSecret: 's' }],
    ['a path next', { path: '/p', email: 'e', password: 'p', token: 't' }, { path: '/p' }],
    ['e-mail and password only together', { email: 'e', password: 'p', token: 't' }, { email: 'e', password: 'p' }],
    ['e-mail without password falls to the token', { email: 'e', token: 't' }, { token: 't' }],
    ['a code last', { clientSecret: 's', code: 'x' }, { code: 'x' }],
    ['nothing gives an empty object', {}, {}],
    ['no argument gives an empty object', undefined, {}],
  ];
  it.each(cases)('%s', (_name, credentials, body) => {
    expect(connectBody(credentials)).toEqual(body);
  });

  it('sends its members in a fixed order, whatever order the form gave them in', () => {
    expect(JSON.stringify(connectBody({ clientSecret: 's', clientId: 'c' }))).toBe('{"clientId":"c","clientSecret":"s"}');
    expect(JSON.stringify(connectBody({ password: 'p', email: 'e' }))).toBe('{"email":"e","password":"p"}');
  });
});

describe('oauthStartUrl', () => {
  it.each([
    ['a', 'https://accounts.example/start?x=1', 'https://accounts.example/start?x=1'],
    ['a', 'http://127.0.0.1:8000/v1/connectors/a/oauth/start', 'http://127.0.0.1:8000/v1/connectors/a/oauth/start'],
    ['a', '/v1/connectors/a/oauth/start', 'http://api.test/v1/connectors/a/oauth/start'],
    ['a/b', '', 'http://api.test/v1/connectors/a%2Fb/oauth/start'],
    ['a/b', undefined, 'http://api.test/v1/connectors/a%2Fb/oauth/start'],
  ])('%s with start %s opens %s', (id, start, url) => {
    storeSettings({ apiUrl: 'http://api.test/' });
    expect(oauthStartUrl(id, start)).toBe(url);
  });
});

describe('startOAuthFlow', () => {
  let connectedAfterPolls: number;
  let polls: number;
  let failingPolls: Set<number>;

  beforeEach(() => {
    vi.useFakeTimers();
    polls = 0;
    connectedAfterPolls = Infinity;
    failingPolls = new Set();
    vi.stubGlobal('fetch', async () => {
      polls++;
      if (failingPolls.has(polls)) throw new TypeError('fetch failed');
      return new Response(JSON.stringify({ connected: polls >= connectedAfterPolls }), { status: 200 });
    });
    vi.spyOn(window, 'open').mockReturnValue({} as Window);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('opens the window first and completes at the first poll that reports connected', async () => {
    connectedAfterPolls = 1;
    const flow = startOAuthFlow('gdrive', 'https://provider.example/auth');
    expect(window.open).toHaveBeenCalledWith('https://provider.example/auth', '_blank', 'width=600,height=700');
    expect(polls).toBe(0);
    await vi.advanceTimersByTimeAsync(2000);
    await expect(flow).resolves.toBeUndefined();
    expect(polls).toBe(1);
  });

  it('passes over failed polls and polls on time', async () => {
    connectedAfterPolls = 4;
    failingPolls = new Set([1, 2]);
    const flow = startOAuthFlow('gdrive', '/start');
    await vi.advanceTimersByTimeAsync(8000);
    await expect(flow).resolves.toBeUndefined();
    expect(polls).toBe(4);
  });

  it('times out after 180 s and stops polling then', async () => {
    const flow = startOAuthFlow('gdrive', '/start');
    const outcome = expect(flow).rejects.toThrow(OAUTH_TIMEOUT_TEXT);
    await vi.advanceTimersByTimeAsync(180_000);
    await outcome;
    const pollsAtTimeout = polls;
    expect(pollsAtTimeout).toBeLessThanOrEqual(90);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(polls).toBe(pollsAtTimeout);
  });

  it('stops polling when the caller goes away', async () => {
    const caller = new AbortController();
    const flow = startOAuthFlow('gdrive', '/start', { signal: caller.signal });
    const outcome = expect(flow).rejects.toMatchObject({ name: 'AbortError' });
    await vi.advanceTimersByTimeAsync(4000);
    caller.abort();
    await outcome;
    const pollsAtAbort = polls;
    await vi.advanceTimersByTimeAsync(20_000);
    expect(polls).toBe(pollsAtAbort);
  });

  it("in the desktop window hands the address to the shell's opener and keeps polling", async () => {
    storeSettings({ apiUrl: 'http://api.test' });
    const bridge = installFakeBridge({ 'plugin:shell|open': () => null });
    try {
      connectedAfterPolls = 2;
      const flow = startOAuthFlow('gdrive', '/v1/connectors/gdrive/oauth/start');
      // The shell binding loads as its own chunk first: on a busy machine that takes seconds.
      await vi.waitFor(() => expect(bridge.calls).toHaveLength(1), { timeout: 15_000 });
      await vi.advanceTimersByTimeAsync(4000);
      await expect(flow).resolves.toBeUndefined();
      expect(window.open).not.toHaveBeenCalled();
      expect(bridge.calls).toEqual([
        { name: 'plugin:shell|open', args: { path: 'http://api.test/v1/connectors/gdrive/oauth/start' } },
      ]);
      expect(polls).toBe(2);
    } finally {
      bridge.remove();
    }
  });

  it('fails with the opener\'s text when the shell cannot open the address, without polling', async () => {
    const bridge = installFakeBridge({
      'plugin:shell|open': () => {
        throw new Error('Failed to open URL: no handler');
      },
    });
    try {
      const flow = startOAuthFlow('gdrive', '/start');
      await expect(flow).rejects.toBe('Failed to open URL: no handler');
      await vi.advanceTimersByTimeAsync(10_000);
      expect(polls).toBe(0);
    } finally {
      bridge.remove();
    }
  });

  it('reports a window that could not open at once', async () => {
    vi.mocked(window.open).mockReturnValue(null);
    await expect(startOAuthFlow('gdrive', '/start')).rejects.toThrow(SIGN_IN_WINDOW_BLOCKED_TEXT);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(polls).toBe(0);
  });
});
