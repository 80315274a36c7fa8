import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../../store';
import { track } from './analytics';
import { hashId } from './hash-id';
import { useModelChangeTracking } from './use-app-events';

vi.mock('./analytics', () => ({ track: vi.fn() }));

beforeEach(() => {
  vi.mocked(track).mockClear();
  useAppStore.setState({ selectedModel: '' });
});

/**
 * The model_changed events sent while the selection goes through `models`, as
 * plain ids, once `expected` of them have come: the hook sends each after its
 * digests are worked out, which a busy machine may take a while to finish.
 */
async function changesSent(models: string[], expected: number): Promise<string[][]> {
  const { unmount } = renderHook(() => useModelChangeTracking());
  for (const model of models) {
    await act(async () => useAppStore.setState({ selectedModel: model }));
  }
  const byHash = new Map(await Promise.all(models.map(async (m) => [await hashId(m), m] as const)));
  await vi.waitFor(() => expect(vi.mocked(track).mock.calls.length).toBeGreaterThanOrEqual(expected), { timeout: 10_000 });
  await act(async () => {});
  unmount();
  return vi.mocked(track).mock.calls.map(([event, properties]) => {
    const { from_model_hash: from = '', to_model_hash: to = '' } = (properties ?? {}) as Record<string, string | undefined>;
    return [event, byHash.get(from) ?? from, byHash.get(to) ?? to];
  });
}

describe('model_changed', () => {
  it.each([
    ['the first selection after start', ['llama3.2:3b'], []],
    ['a switch from one model to another', ['llama3.2:3b', 'qwen2.5:7b'], [['model_changed', 'llama3.2:3b', 'qwen2.5:7b']]],
    ['switches back and forth', ['a', 'b', 'a'], [['model_changed', 'a', 'b'], ['model_changed', 'b', 'a']]],
    ['a selection cleared and made again', ['a', '', 'b'], []],
  ])('%s', async (_name, models, sent) => {
    expect(await changesSent(models, sent.length)).toEqual(sent);
  });

  it('sends the models only as 16-digit hashes', async () => {
    await changesSent(['llama3.2:3b', 'qwen2.5:7b'], 1);
    expect(vi.mocked(track).mock.calls[0]?.[1]).toEqual({
      from_model_hash: expect.stringMatching(/^[0-9a-f]{16}$/),
      to_model_hash: expect.stringMatching(/^[0-9a-f]{16}$/),
    });
    expect(JSON.stringify(vi.mocked(track).mock.calls)).not.toMatch(/llama|qwen/);
  });
});
