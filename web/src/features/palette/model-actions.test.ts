import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { useAppStore } from '../../store';
import { selectModel } from './model-actions';

vi.mock('sonner', () => ({ toast: { error: vi.fn() } }));

const messages = () => useAppStore.getState().logEntries.map((entry) => `${entry.level} ${entry.message}`);

beforeEach(() => {
  useAppStore.setState({ selectedModel: 'qwen2.5:7b', logEntries: [], modelLoading: false, commandPaletteOpen: true });
  vi.mocked(toast.error).mockClear();
});
afterEach(() => vi.unstubAllGlobals());

describe('selectModel', () => {
  it('a preload that times out says so in the log and a toast, and keeps the selection', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new DOMException('signal timed out', 'TimeoutError'))));
    const conversations = useAppStore.getState().conversations.length;
    await selectModel('llama3.2:1b');
    const state = useAppStore.getState();
    expect(state).toMatchObject({ selectedModel: 'llama3.2:1b', modelLoading: false, commandPaletteOpen: false });
    expect(state.conversations).toHaveLength(conversations + 1);
    expect(messages()).toEqual(['info Switching to llama3.2:1b...', 'error Failed to load llama3.2:1b: Model load timed out (120s)']);
    expect(toast.error).toHaveBeenCalledWith('Failed to load llama3.2:1b: Model load timed out (120s)', expect.anything());
  });

  it('a cloud model loads without asking the local engine', async () => {
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    await selectModel('gpt-4o');
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(messages()).toEqual(['info Switching to gpt-4o...', 'info gpt-4o loaded']);
  });

  it('the model already selected only closes the palette', async () => {
    const conversations = useAppStore.getState().conversations.length;
    await selectModel('qwen2.5:7b');
    expect(useAppStore.getState()).toMatchObject({ commandPaletteOpen: false, modelLoading: false });
    expect(useAppStore.getState().conversations).toHaveLength(conversations);
    expect(messages()).toEqual([]);
  });

  it('only the newest selection ends the loading line', async () => {
    let finishFirst: (r: Response) => void = () => {};
    vi.stubGlobal(
      'fetch',
      vi.fn(() => new Promise<Response>((resolve) => (finishFirst = resolve))),
    );
    const first = selectModel('llama3.2:1b');
    let finishSecond: (r: Response) => void = () => {};
    const holdFirst = finishFirst;
    vi.stubGlobal('fetch', vi.fn(() => new Promise<Response>((resolve) => (finishSecond = resolve))));
    const second = selectModel('mistral:7b');
    holdFirst(new Response('{}'));
    await first;
    expect(useAppStore.getState().modelLoading).toBe(true);
    finishSecond(new Response('{}'));
    await second;
    expect(useAppStore.getState().modelLoading).toBe(false);
  });
});
