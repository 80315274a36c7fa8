import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as api from './index';
import { installFakeBridge } from '../../test/fake-bridge';
import { useRecordingServer, storeSettings, useNodeMultipart } from '../../test/recording-server';

const server = useRecordingServer();
beforeEach(async () => {
  await useNodeMultipart(vi.stubGlobal);
});
afterEach(() => {
  delete window.__KAVELUND_BRIDGE__;
  vi.unstubAllGlobals();
});

describe('failure texts for a failed status', () => {
  const cases: Array<{ route: string; call: () => Promise<unknown>; message: string }> = [
    { route: 'GET /v1/models', call: () => api.listModels(), message: 'Failed to fetch models: 503' },
    { route: 'POST /v1/models/pull', call: () => api.pullModel('m'), message: 'Failed to pull model: busy' },
    { route: 'DELETE /v1/models/a%2Fb', call: () => api.deleteModel('a/b'), message: 'Failed to delete model: busy' },
    { route: 'GET /v1/savings', call: () => api.getSavings(), message: 'Failed to fetch savings: 503' },
    { route: 'GET /v1/info', call: () => api.getServerInfo(), message: 'Failed to fetch server info: 503' },
    { route: 'GET /v1/telemetry/energy', call: () => api.getEnergy(), message: 'Failed: 503' },
    { route: 'GET /v1/telemetry/stats', call: () => api.getTelemetryStats(), message: 'Failed: 503' },
    { route: 'GET /v1/settings/network', call: () => api.getNetworkSettings(), message: 'Failed to fetch network settings: 503' },
    { route: 'POST /v1/settings/network', call: () => api.setNetworkPolicy(true), message: 'Failed to set network policy: 503' },
    { route: 'GET /v1/settings/search-key', call: () => api.getSearchKeyStatus(), message: 'Failed to fetch search key status: 503' },
    { route: 'POST /v1/settings/search-key', call: () => api.setSearchKey('k'), message: 'Failed to set search key: 503' },
    { route: 'POST /v1/speech/transcribe', call: () => api.transcribeAudio(new Blob(['x'])), message: 'Transcription failed: 503' },
    { route: 'GET /v1/managed-agents', call: () => api.listManagedAgents(), message: 'Failed to fetch agents: 503' },
    { route: 'POST /v1/managed-agents', call: () => api.createManagedAgent({ name: 'n' }), message: 'Failed to create agent: 503' },
    { route: 'POST /v1/managed-agents/a/channels/bind', call: () => api.bindChannel('a', 'slack'), message: 'Failed to bind channel: 503' },
    { route: 'DELETE /v1/managed-agents/a/channels/b', call: () => api.unbindChannel('a', 'b'), message: 'Failed to unbind channel: 503' },
  ];
  for (const { route, call, message } of cases) {
    it(`${route} -> "${message}"`, async () => {
      server.route(route, { status: 503, text: 'busy' });
      await expect(call()).rejects.toThrow(message);
      expect(server.requests).toHaveLength(1);
    });
  }

  it('a transcription failure prefers the server detail', async () => {
    server.route('POST /v1/speech/transcribe', { status: 422, json: { detail: 'Audio too short' } });
    await expect(api.transcribeAudio(new Blob(['x']))).rejects.toThrow('Audio too short');
  });

  it.each([
    ['GET /v1/models', () => api.listModels(), 'Failed to fetch models'],
    ['GET /v1/info', () => api.getServerInfo(), 'Failed to fetch server info'],
    ['GET /v1/telemetry/energy', () => api.getEnergy(), 'Failed'],
    ['POST /v1/settings/search-key', () => api.setSearchKey('k'), 'Failed to set search key'],
    ['POST /v1/speech/transcribe', () => api.transcribeAudio(new Blob(['x'])), 'Transcription failed'],
    ['GET /v1/managed-agents', () => api.listManagedAgents(), 'Failed to fetch agents'],
    ['POST /v1/managed-agents', () => api.createManagedAgent({ name: 'n' }), 'Failed to create agent'],
    ['GET /v1/managed-agents/a/channels', () => api.listChannelBindings('a'), 'Failed to fetch channel bindings'],
    ['POST /v1/managed-agents/a/channels/bind', () => api.bindChannel('a', 'slack'), 'Failed to bind channel'],
  ] as const)('%s answered 200 with a page, not JSON, fails in plain words', async (route, call, text) => {
    server.route(route, { text: '<!doctype html><html></html>' });
    const failure = call();
    await expect(failure).rejects.toThrow(`${text}: the server's answer could not be read (HTTP 200)`);
    await expect(failure).rejects.toBeInstanceOf(api.UnreadableAnswerError);
  });
});

describe('requests and results', () => {
  it('listModels answers data, or an empty list when absent', async () => {
    server.route('GET /v1/models', { json: { data: [{ id: 'llama' }] } });
    expect(await api.listModels()).toEqual([{ id: 'llama' }]);
    server.route('GET /v1/models', { json: {} });
    expect(await api.listModels()).toEqual([]);
  });

  it('pullModel answers the job id, or "" for a body that is not JSON', async () => {
    server.route('POST /v1/models/pull', { json: { job_id: 'j1' } });
    expect(await api.pullModel('m')).toBe('j1');
    expect(server.requests[0]).toMatchObject({ body: '{"model":"m"}', headers: { 'content-type': 'application/json' } });
    server.route('POST /v1/models/pull', { text: 'started' });
    expect(await api.pullModel('m')).toBe('');
  });

  it('setSearchKey sends provider only when given, and a null key as null', async () => {
    server.route('POST /v1/settings/search-key', { json: {} });
    await api.setSearchKey('k');
    await api.setSearchKey(null, 'tavily');
    expect(server.requests.map((request) => JSON.parse(request.body))).toEqual([
      { key: 'k' },
      { key: null, provider: 'tavily' },
    ]);
  });

  it('transcribeAudio sends one multipart file part with the default name and type', async () => {
    server.route('POST /v1/speech/transcribe', { json: { text: 'hello' } });
    expect(await api.transcribeAudio(new Blob(['abc']))).toEqual({ text: 'hello' });
    const request = server.requests[0];
    expect(request?.headers['content-type']).toMatch(/^multipart\/form-data; boundary=/);
    expect(request?.body).toContain('name="file"; filename="recording.webm"');
    expect(request?.body).toContain('Content-Type: audio/webm');
  });

  it('speech health counts a failed answer as unavailable', async () => {
    server.route('GET /v1/velmar/health', { status: 500 });
    expect(await api.getSpeechHealth()).toEqual({ available: false });
  });

  it('channel bindings: a failed answer is an empty list; ids are encoded path segments', async () => {
    server.route('GET /v1/managed-agents/a%2F..%3Fx/channels', { status: 500 });
    expect(await api.listChannelBindings('a/..?x')).toEqual([]);
    server.route('DELETE /v1/managed-agents/a%20b/channels/..%2Fc', { json: {} });
    await api.unbindChannel('a b', '../c');
    expect(server.requests.map((request) => request.url)).toEqual([
      '/v1/managed-agents/a%2F..%3Fx/channels',
      '/v1/managed-agents/a%20b/channels/..%2Fc',
    ]);
  });

  it('bindChannel sends an empty config when none is given', async () => {
    server.route('POST /v1/managed-agents/a/channels/bind', { json: { ok: true } });
    await api.bindChannel('a', 'slack', null);
    expect(JSON.parse(server.requests[0]?.body ?? '')).toEqual({ channel_type: 'slack', config: {} });
  });
});

describe('storage views never fail on a failed request', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });

  it('against a stopped server they answer their fallbacks', async () => {
    storeSettings({ apiUrl: 'http://127.0.0.1:9' });
    expect(await api.getStorageStats()).toMatchObject({ total_memories: 0, total_traces: 0, backend: 'postgresql' });
    expect(await api.getAgentTraces('a')).toMatchObject({ traces: [], count: 0 });
    expect(await api.getAgentMemory('a')).toMatchObject({ memories: [], count: 0 });
    expect(console.error).toHaveBeenCalledWith('[API] Error fetching storage stats:', expect.anything());
    expect(console.error).toHaveBeenCalledWith('[API] Error fetching storage traces:', expect.anything());
    expect(console.error).toHaveBeenCalledWith('[API] Error fetching agent memory:', expect.anything());
  });

  it('a failed status gives the fallback with an error text', async () => {
    server.route('GET /v1/agents/storage/stats', { status: 500 });
    const stats = await api.getStorageStats();
    expect(stats.error).toContain('500');
  });

  it('agent names are encoded and the limit defaults to 50', async () => {
    server.route('GET /v1/agents/storage/traces/x%2Fy', { json: { traces: [], count: 0 } });
    server.route('GET /v1/memory/agent/x%2Fy', { json: { memories: [], count: 0 } });
    await api.getAgentTraces('x/y');
    await api.getAgentMemory('x/y', 5);
    expect(server.requests.map((request) => request.url)).toEqual([
      '/v1/agents/storage/traces/x%2Fy?limit=50',
      '/v1/memory/agent/x%2Fy?limit=5',
    ]);
  });

  it('a success answer that is not JSON still rejects', async () => {
    server.route('GET /v1/agents/storage/stats', { text: 'oops' });
    await expect(api.getStorageStats()).rejects.toThrow("Request failed: the server's answer could not be read (HTTP 200)");
  });
});

describe('health in the plain page', () => {
  // The plain page is served by the server: relative paths resolve against it.
  beforeEach(() => {
    const realFetch = globalThis.fetch;
    vi.stubGlobal('fetch', (input: string, init?: RequestInit) => realFetch(new URL(input, server.origin), init));
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  const cases = [
    { name: '/health answers', health: 200, connectors: 500, healthy: true, probes: 1 },
    { name: '/health fails, /v1/connectors answers', health: 404, connectors: 200, healthy: true, probes: 2 },
    { name: 'both fail', health: 500, connectors: 500, healthy: false, probes: 2 },
  ];
  for (const { name, health, connectors, healthy, probes } of cases) {
    it(name, async () => {
      storeSettings({ apiUrl: 'http://elsewhere.invalid' });
      server.route('GET /health', { status: health });
      server.route('GET /v1/connectors', { status: connectors, json: { connectors: [] } });
      expect(await api.checkHealth()).toBe(healthy);
      expect(server.requests).toHaveLength(probes);
      expect(server.requests[0]?.headers['authorization']).toBeUndefined();
    });
  }

  it('an unreachable server is unhealthy, not an error', async () => {
    vi.stubGlobal('fetch', () => Promise.reject(new TypeError('fetch failed')));
    expect(await api.checkHealth()).toBe(false);
  });
});

describe('inside the desktop window', () => {
  it('health, boot status and the command fall-backs', async () => {
    const bridge = installFakeBridge({
      check_health: () => true,
      get_backend_boot_status: () => ({ state: 'ready', message: null }),
    });
    server.route('GET /v1/telemetry/energy', { json: { avg_power_w: 3 } });
    expect(await api.checkHealth()).toBe(true);
    expect(await api.getBackendBootStatus()).toEqual({ state: 'ready', message: null });
    expect(await api.getEnergy()).toEqual({ avg_power_w: 3 });
    expect(await api.getSpeechHealth()).toEqual({ available: false });
    expect(bridge.calls.map((call) => call.name)).toEqual([
      'check_health',
      'get_backend_boot_status',
      'fetch_energy',
      'speech_health',
    ]);
    expect(server.requests.map((request) => request.url)).toEqual(['/v1/telemetry/energy']);
  });

  it('rejections become false and null', async () => {
    installFakeBridge();
    expect(await api.checkHealth()).toBe(false);
    expect(await api.getBackendBootStatus()).toBeNull();
  });

  it('transcription fails with the rejection text and never asks the server', async () => {
    installFakeBridge();
    await expect(api.transcribeAudio(new Blob([new Uint8Array([1, 2])]))).rejects.toThrow(
      'Command transcribe_audio not found',
    );
    expect(server.requests).toHaveLength(0);
  });

  it('a refused delete command falls back to the request, whose refusal is the failure', async () => {
    const bridge = installFakeBridge();
    server.route('DELETE /v1/models/a%2Fb', { json: { deleted: 'a/b' } });
    await api.deleteModel('a/b');
    expect(bridge.calls.map((call) => call.name)).toEqual(['delete_ollama_model']);
    expect(server.requests.map((request) => `${request.method} ${request.url}`)).toEqual(['DELETE /v1/models/a%2Fb']);
    server.route('DELETE /v1/models/m', { status: 404, text: "model 'm' not found" });
    await expect(api.deleteModel('m')).rejects.toThrow("Failed to delete model: model 'm' not found");
  });

  it('transcription sends the bytes as numbers', async () => {
    const bridge = installFakeBridge({ transcribe_audio: () => ({ text: 't' }) });
    await api.transcribeAudio(new Blob([new Uint8Array([0, 255])]), 'clip.webm');
    expect(bridge.calls[0]?.args).toEqual({ apiUrl: server.origin, audioData: [0, 255], filename: 'clip.webm' });
  });
});

describe('preloadModel', () => {
  it.each(['gpt-4o', 'claude-opus-4-6', 'openrouter/auto', 'gemini-2.0', 'o3-mini'])(
    'makes no request for the cloud model %s',
    async (model) => {
      const fetchSpy = vi.fn();
      vi.stubGlobal('fetch', fetchSpy);
      await api.preloadModel(model);
      expect(fetchSpy).not.toHaveBeenCalled();
      vi.unstubAllGlobals();
    },
  );

  it('asks the local engine to load other models, with a time limit', async () => {
    const fetchSpy = vi.fn(async () => new Response('{}', { status: 200 }));
    vi.stubGlobal('fetch', fetchSpy);
    await api.preloadModel('llama3.2:1b');
    expect(fetchSpy).toHaveBeenCalledWith(
      'http://127.0.0.1:11434/api/generate',
      expect.objectContaining({
        method: 'POST',
        body: '{"model":"llama3.2:1b","prompt":"","keep_alive":"5m"}',
        signal: expect.any(AbortSignal),
      }),
    );
    vi.unstubAllGlobals();
  });

  it('reports a failed status and a time-out in their own words', async () => {
    vi.stubGlobal('fetch', async () => new Response('', { status: 500 }));
    await expect(api.preloadModel('llama')).rejects.toThrow('Preload failed: 500');
    vi.stubGlobal('fetch', async () => {
      throw new DOMException('timed out', 'TimeoutError');
    });
    await expect(api.preloadModel('llama')).rejects.toThrow('Model load timed out (120s)');
    vi.unstubAllGlobals();
  });
});

describe('placeholder operations', () => {
  it('answer without any request', async () => {
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    expect(await api.listApprovals()).toEqual([]);
    expect(await api.searchMemory('q')).toEqual([]);
    await expect(api.approveAction('1')).resolves.toBeUndefined();
    await expect(api.storeMemory('t')).resolves.toBeUndefined();
    // Nothing keeps the inference source, so its save must not report success.
    await expect(api.saveInferenceSource({ kind: 'ollama' })).rejects.toThrow(api.INFERENCE_SOURCE_NOT_KEPT);
    for (const call of [
      () => api.getMemoryStatus(),
      () => api.indexFolder('/x'),
      () => api.loadInferenceSource(),
      () => api.registerSendblueWebhook('k', 's', 'u'),
      () => api.getSendblueStatus(),
    ]) {
      await expect(call()).rejects.toThrow('Not implemented');
    }
    expect(fetchSpy).not.toHaveBeenCalled();
    vi.unstubAllGlobals();
  });
});
