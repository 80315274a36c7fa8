// Downloads and deletes against a real loopback server: a pull the server
// accepts is finished only when the model is listed; a refusal says why in
// plain words; a deleted selection moves on.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { useRecordingServer } from '../../test/recording-server';
import { useAppStore } from '../../store';
import { deleteInstalledModel, downloadModel, type PaletteMarks } from './model-actions';
import { pullingModel } from './pull-follow';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));
vi.setConfig({ testTimeout: 20_000 });

const server = useRecordingServer();
beforeEach(() => {
  useAppStore.setState({ models: [{ id: 'qwen2.5:7b' }], selectedModel: 'qwen2.5:7b', logEntries: [] });
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
});

/** Marks that record what the palette would show, in order. */
function recordingMarks(shown = true) {
  const seen: string[] = [];
  const marks: PaletteMarks = {
    setJustDownloaded: (id) => seen.push(`installed ${id}`),
    setDeleting: (id) => seen.push(`deleting ${id}`),
    setError: (text) => seen.push(`error ${text}`),
    isShown: () => shown,
  };
  return { seen, marks };
}

const logged = () => useAppStore.getState().logEntries.map((entry) => `${entry.level} ${entry.message}`);
const FAST = { intervalMs: 5, checks: 1_000 };

describe('a pull the server accepts', () => {
  it('reads as downloading until the model is listed, then installs and selects it', async () => {
    let looks = 0;
    let arrived = false;
    server.route('POST /v1/models/pull', { json: { job_id: 'job-1' } });
    server.route('GET /v1/models', () => {
      looks += 1;
      return { json: { data: (arrived ? ['qwen2.5:7b', 'llama3.2:1b'] : ['qwen2.5:7b']).map((id) => ({ id })) } };
    });
    const { seen, marks } = recordingMarks();
    const job = downloadModel('llama3.2:1b', marks, FAST);
    expect(pullingModel()).toBe('llama3.2:1b');
    await vi.waitFor(() => expect(looks).toBeGreaterThanOrEqual(2), { timeout: 10_000 });
    // Accepted and looked for twice, not yet there: nothing says done.
    expect(seen).toEqual(['error null']);
    expect(useAppStore.getState().selectedModel).toBe('qwen2.5:7b');
    expect(logged()).toEqual([]);
    expect(pullingModel()).toBe('llama3.2:1b');

    arrived = true;
    await job;
    expect(seen).toEqual(['error null', 'installed llama3.2:1b']);
    expect(useAppStore.getState()).toMatchObject({ selectedModel: 'llama3.2:1b', models: [{ id: 'qwen2.5:7b' }, { id: 'llama3.2:1b' }] });
    expect(logged()).toEqual(['info Downloaded llama3.2:1b']);
    expect(pullingModel()).toBeNull();
    expect(toast.success).not.toHaveBeenCalled();
  });

  it('a model that never arrives ends in a plain failure, with nothing selected', async () => {
    server.route('POST /v1/models/pull', { json: { job_id: 'job-2' } });
    server.route('GET /v1/models', { json: { data: [{ id: 'qwen2.5:7b' }] } });
    const { seen, marks } = recordingMarks();
    await downloadModel('llama3.2:1b', marks, { intervalMs: 1, checks: 4 });
    const text = 'llama3.2:1b was still not installed after the time allowed: the download may have failed on the server. Try again.';
    expect(seen).toEqual(['error null', `error ${text}`]);
    expect(server.requests.filter((r) => r.url === '/v1/models')).toHaveLength(4);
    expect(useAppStore.getState().selectedModel).toBe('qwen2.5:7b');
    expect(logged()).toEqual([`error Download failed for llama3.2:1b: ${text}`]);
    expect(pullingModel()).toBeNull();
  });

  it('waits between its looks with the palette\'s own timing: a pull that takes minutes ends installed', async () => {
    // The clock is faked, so the server is played by a fetch that answers at once.
    vi.useFakeTimers();
    const start = Date.now();
    const arrivesAfterMs = 7 * 60_000;
    let looks = 0;
    vi.stubGlobal('fetch', async (input: RequestInfo | URL) => {
      if (String(input).endsWith('/v1/models/pull')) return new Response('{"job_id":"job-5"}');
      looks += 1;
      const data = Date.now() - start >= arrivesAfterMs ? [{ id: 'qwen2.5:7b' }, { id: 'llama3.2:1b' }] : [{ id: 'qwen2.5:7b' }];
      return new Response(JSON.stringify({ data }));
    });
    try {
      const { seen, marks } = recordingMarks();
      const job = downloadModel('llama3.2:1b', marks);
      await vi.advanceTimersByTimeAsync(arrivesAfterMs + 60_000);
      await job;
      expect(seen).toEqual(['error null', 'installed llama3.2:1b']);
      expect(useAppStore.getState().selectedModel).toBe('llama3.2:1b');
      expect(looks).toBeGreaterThan(1);
    } finally {
      vi.unstubAllGlobals();
      vi.useRealTimers();
    }
  });

  it('tells its outcome in a toast when the palette closed meanwhile', async () => {
    server.route('POST /v1/models/pull', { json: { job_id: 'job-3' } });
    server.route('GET /v1/models', { json: { data: [{ id: 'llama3.2:1b' }] } });
    await downloadModel('llama3.2:1b', recordingMarks(false).marks, FAST);
    expect(toast.success).toHaveBeenCalledWith('Downloaded llama3.2:1b successfully');
  });

  it('starts no second pull while one is followed', async () => {
    server.route('POST /v1/models/pull', { json: { job_id: 'job-4' } });
    let release = false;
    server.route('GET /v1/models', () => ({ json: { data: release ? [{ id: 'llama3.2:1b' }] : [] } }));
    const first = downloadModel('llama3.2:1b', recordingMarks().marks, FAST);
    await downloadModel('llama3.2:3b', recordingMarks().marks, FAST);
    release = true;
    await first;
    expect(server.requests.filter((r) => r.url === '/v1/models/pull').map((r) => r.body)).toEqual(['{"model":"llama3.2:1b"}']);
  });
});

describe('refusals say why in plain words', () => {
  it.each([
    ['a pull refused with a page of markup', 'POST /v1/models/pull', 502, '<html><body><h1>502 Bad Gateway</h1></body></html>', 'text/html', 'Failed to pull model: Bad Gateway'],
    ['a pull refused with markup sent as plain text', 'POST /v1/models/pull', 503, '<!doctype html><p>down</p>', 'text/plain', 'Failed to pull model: Service Unavailable'],
    ['a pull refused with a plain reason', 'POST /v1/models/pull', 507, 'disk full', 'text/plain', 'Failed to pull model: disk full'],
    ['a delete refused with an empty body', 'DELETE /v1/models/qwen2.5%3A7b', 409, '', 'text/plain', 'Failed to delete model: Conflict'],
  ])('%s', async (_name, route, status, text, contentType, line) => {
    server.route(route, { status, text, contentType });
    const { seen, marks } = recordingMarks();
    if (route.startsWith('POST')) await downloadModel('qwen2.5:7b', marks, FAST);
    else await deleteInstalledModel('qwen2.5:7b', marks);
    expect(seen).toContain(`error ${line}`);
    expect(useAppStore.getState().selectedModel).toBe('qwen2.5:7b');
  });
});

describe('deleting a model', () => {
  const models = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];
  it.each([
    ['the selected model moves the selection to the first other model', 'b', 'b', ['a', 'c'], 'a'],
    ['the first and selected model moves it to the next one', 'a', 'a', ['b', 'c'], 'b'],
    ['another model keeps the selection', 'b', 'c', ['a', 'b'], 'b'],
  ])('%s', async (_name, selected, deleted, left, expected) => {
    useAppStore.setState({ models, selectedModel: selected });
    server.route(`DELETE /v1/models/${deleted}`, { json: { deleted } });
    server.route('GET /v1/models', { json: { data: left.map((id) => ({ id })) } });
    await deleteInstalledModel(deleted, recordingMarks().marks);
    expect(useAppStore.getState().selectedModel).toBe(expected);
    expect(useAppStore.getState().models.map((m) => m.id)).toEqual(left);
    expect(logged()).toEqual([`info Deleted ${deleted}`]);
  });

  it('the only model leaves the selection as it was', async () => {
    useAppStore.setState({ models: [{ id: 'a' }], selectedModel: 'a' });
    server.route('DELETE /v1/models/a', { json: { deleted: 'a' } });
    server.route('GET /v1/models', { json: { data: [] } });
    await deleteInstalledModel('a', recordingMarks().marks);
    expect(useAppStore.getState().selectedModel).toBe('a');
  });
});
