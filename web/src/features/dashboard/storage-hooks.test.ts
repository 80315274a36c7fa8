import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAgentTraces } from './use-agent-storage';
import { STORAGE_STATS_POLL_MS, useStorageStats } from './use-storage-stats';

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

/** A fetch whose answers the test releases one by one, by path. */
function heldFetch() {
  const waiting = new Map<string, Array<(response: Response) => void>>();
  const fetchStub = vi.fn(
    (url: string) =>
      new Promise<Response>((resolve) => {
        const path = url.replace(/^https?:\/\/[^/]+/, '');
        waiting.set(path, [...(waiting.get(path) ?? []), resolve]);
      }),
  );
  vi.stubGlobal('fetch', fetchStub);
  return {
    fetchStub,
    async answer(path: string, status: number, body: unknown) {
      const resolve = waiting.get(path)?.shift();
      if (!resolve) throw new Error(`no request waits for ${path}`);
      await act(async () => resolve(Response.json(body, { status })));
    },
  };
}

describe('agent storage', () => {
  it('shows the newest agent\'s rows when an older answer comes last', async () => {
    const server = heldFetch();
    const { result, rerender } = renderHook(({ agent }) => useAgentTraces(agent), { initialProps: { agent: 'co' } });
    rerender({ agent: 'coder/x' });
    expect(server.fetchStub.mock.calls.map(([url]) => url)).toEqual([
      '/v1/agents/storage/traces/co?limit=50',
      '/v1/agents/storage/traces/coder%2Fx?limit=50',
    ]);
    const row = (agent: string) => ({ id: `${agent}-1`, agent, duration_ms: 5, timestamp: '', is_compressed: false });
    await server.answer('/v1/agents/storage/traces/coder%2Fx?limit=50', 200, { traces: [row('coder/x')], count: 1 });
    await server.answer('/v1/agents/storage/traces/co?limit=50', 200, { traces: [row('co')], count: 1 });
    expect(result.current.traces.map((t) => t.agent)).toEqual(['coder/x']);
    expect(result.current.loading).toBe(false);
  });

  it('reports a failed request as a failure, not as an empty list', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const server = heldFetch();
    const { result } = renderHook(() => useAgentTraces('coordinator'));
    await server.answer('/v1/agents/storage/traces/coordinator?limit=50', 503, { detail: 'down' });
    expect(result.current).toMatchObject({ traces: [], error: 'Failed to fetch traces', loading: false });
  });
});

describe('storage statistics', () => {
  it('shows a failed request as a failure and keeps the last real statistics', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const server = heldFetch();
    const { result } = renderHook(() => useStorageStats());
    const real = { total_memories: 3, total_traces: 8, backend: 'sqlite' };
    await server.answer('/v1/agents/storage/stats', 200, real);
    expect(result.current).toMatchObject({ stats: real, error: null, loading: false });

    await act(() => vi.advanceTimersByTimeAsync(STORAGE_STATS_POLL_MS));
    await server.answer('/v1/agents/storage/stats', 500, { detail: 'boom' });
    expect(result.current).toMatchObject({ stats: real, error: 'Failed to fetch storage stats', loading: false });
  });

  it('asks no more while a round waits, and gives a stuck round up without taking its late answer', async () => {
    vi.useFakeTimers();
    const server = heldFetch();
    const { result } = renderHook(() => useStorageStats());
    await act(() => vi.advanceTimersByTimeAsync(STORAGE_STATS_POLL_MS * 2));
    expect(server.fetchStub).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(STORAGE_STATS_POLL_MS));
    expect(server.fetchStub).toHaveBeenCalledTimes(2);
    const stats = (backend: string) => ({ total_memories: 1, total_traces: 1, backend });
    await server.answer('/v1/agents/storage/stats', 200, stats('stuck'));
    expect(result.current.stats).toBeNull();
    await server.answer('/v1/agents/storage/stats', 200, stats('fresh'));
    expect(result.current).toMatchObject({ stats: stats('fresh'), loading: false });
  });
});
