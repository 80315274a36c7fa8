import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useBackendHealth } from './use-backend-health';

const server = vi.hoisted(() => ({ healthy: true }));

vi.mock('../../../lib/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../../lib/api')>()),
  checkHealth: vi.fn(() => Promise.resolve(server.healthy)),
}));

async function poll() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(5_000);
  });
}

describe('useBackendHealth', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    server.healthy = true;
  });
  afterEach(() => vi.useRealTimers());

  it('redraws only when the answer changes, though every poll reports it', async () => {
    const reported: boolean[] = [];
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useBackendHealth((health) => reported.push(health));
    });
    await act(async () => {
      await Promise.resolve();
    });
    expect(result.current.health).toBe(true);
    const settled = renders;

    await poll();
    await poll();
    expect(reported).toEqual([true, true, true]);
    expect(renders).toBe(settled);

    server.healthy = false;
    await poll();
    expect(result.current).toEqual({ health: false, bootState: null });
    expect(renders).toBe(settled + 1);
  });
});
