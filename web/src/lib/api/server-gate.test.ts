import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startOAuthFlow } from '../connectors';
import { installFakeBridge, type FakeBridge } from '../../test/fake-bridge';
import { startRecordingServer, storeSettings, type RecordingServer } from '../../test/recording-server';
import { SERVER_NOT_READY_TEXT, apiFetch, loadApiBase, messageOf, resetApiBaseForTests, serverFetch } from './core';
import { checkHealth, getBackendBootStatus } from './server';
import { currentServerWord, resetServerWordForTests } from './server-word';

// The program's server is played by a recording server whose address the
// fake program hands out as its API base; check_health answers `healthy`.
let server: RecordingServer;
let healthy: boolean;
let bridge: FakeBridge | undefined;

beforeAll(async () => {
  server = await startRecordingServer();
  server.route('GET /v1/info', { json: { model: 'm' } });
});
afterAll(() => server.close());

beforeEach(() => {
  server.requests.length = 0;
  healthy = false;
});

afterEach(() => {
  bridge?.remove();
  bridge = undefined;
  resetApiBaseForTests();
  resetServerWordForTests();
});

async function inDesktop(handlers: Parameters<typeof installFakeBridge>[0] = {}): Promise<FakeBridge> {
  bridge = installFakeBridge({
    get_api_base: () => server.origin,
    check_health: () => healthy,
    get_backend_boot_status: () => ({ state: 'starting', message: 'Port held' }),
    ...handlers,
  });
  await loadApiBase();
  return bridge;
}

function healthQuestions(): number {
  return bridge?.calls.filter((call) => call.name === 'check_health').length ?? 0;
}

describe('the desktop page and its server', () => {
  it('sends nothing while check_health is false, goes out once it is true, and holds again when it turns false', async () => {
    await inDesktop();
    await expect(apiFetch('/v1/info')).rejects.toThrow(SERVER_NOT_READY_TEXT);
    expect(server.requests).toEqual([]);

    healthy = true;
    expect((await apiFetch('/v1/info')).status).toBe(200);
    expect(server.requests.map((r) => r.url)).toEqual(['/v1/info']);
    const asked = healthQuestions();
    await apiFetch('/v1/info');
    expect(healthQuestions()).toBe(asked); // trusted: not asked again for every request

    healthy = false;
    expect(await checkHealth()).toBe(false); // the frame's poll hears the change
    await expect(apiFetch('/v1/info')).rejects.toThrow(SERVER_NOT_READY_TEXT);
    expect(server.requests).toHaveLength(2);
  });

  it.each([
    ['the API base', (origin: string) => `${origin}/v1/info`],
    ['localhost on its port', (origin: string) => `http://localhost:${new URL(origin).port}/v1/info`],
    ['a stored address naming that port', (origin: string) => `${origin}/v1/info`, true],
  ])('holds direct requests to %s', async (_name, address, stored = false) => {
    await inDesktop();
    if (stored) storeSettings({ apiUrl: `http://localhost:${new URL(server.origin).port}/` });
    await expect(serverFetch(address(server.origin))).rejects.toThrow(SERVER_NOT_READY_TEXT);
    if (stored) await expect(apiFetch('/v1/info')).rejects.toThrow(SERVER_NOT_READY_TEXT);
    expect(server.requests).toEqual([]);
  });

  it('asks once for requests that come together, and keeps the boot word', async () => {
    await inDesktop();
    healthy = true;
    const answers = await Promise.all([apiFetch('/v1/info'), apiFetch('/v1/info'), apiFetch('/v1/info')]);
    expect(answers.map((a) => a.status)).toEqual([200, 200, 200]);
    expect(healthQuestions()).toBe(1);
    await getBackendBootStatus();
    expect(currentServerWord()).toEqual({ trusted: true, boot: { state: 'starting', message: 'Port held' } });
  });

  it("opens a source's sign-in page on the server's address only once check_health is true", async () => {
    let signInOpened = (): void => undefined;
    const nextOpening = () => new Promise<string>((resolve) => (signInOpened = () => resolve('opened')));
    const desktop = await inDesktop({ 'plugin:shell|open': () => signInOpened() });
    const openings = () => desktop.calls.filter((call) => call.name === 'plugin:shell|open');
    const start = '/v1/connectors/gdrive/oauth/start';
    const leave = new AbortController();
    const outcome = (flow: Promise<void>) => flow.then(() => 'connected', (error: unknown) => messageOf(error));

    const untrusted = nextOpening();
    expect(await Promise.race([outcome(startOAuthFlow('gdrive', start, { signal: leave.signal })), untrusted])).toBe(SERVER_NOT_READY_TEXT);
    expect(openings()).toEqual([]);

    healthy = true;
    const trusted = nextOpening();
    const flow = outcome(startOAuthFlow('gdrive', start, { signal: leave.signal }));
    // The shell binding loads as its own chunk first: on a busy machine that takes seconds.
    expect(await Promise.race([flow, trusted])).toBe('opened');
    expect(openings()).toEqual([{ name: 'plugin:shell|open', args: { path: `${server.origin}${start}` } }]);
    leave.abort();
    await flow;
  });

  it('does not hold a stored address elsewhere, which the program does not vouch for', async () => {
    const other = await startRecordingServer();
    try {
      await inDesktop();
      storeSettings({ apiUrl: other.origin });
      expect((await apiFetch('/v1/info')).status).toBe(404);
      expect(other.requests).toHaveLength(1);
      expect(healthQuestions()).toBe(0);
    } finally {
      await other.close();
    }
  });
});

describe('the plain page', () => {
  it('is never held: it has no program to ask', async () => {
    storeSettings({ apiUrl: server.origin });
    expect((await apiFetch('/v1/info')).status).toBe(200);
    expect(server.requests).toHaveLength(1);
  });
});
