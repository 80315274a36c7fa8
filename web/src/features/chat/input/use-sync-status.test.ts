import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SYNC_POLL_MS, useSyncStatus } from './use-sync-status';

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('useSyncStatus', () => {
  it('asks no more while a slow server has not answered the last round', async () => {
    vi.useFakeTimers();
    const fetchStub = vi.fn(() => new Promise<Response>(() => undefined));
    vi.stubGlobal('fetch', fetchStub);
    const { unmount } = renderHook(() => useSyncStatus(true));
    await vi.advanceTimersByTimeAsync(SYNC_POLL_MS * 3);
    expect(fetchStub).toHaveBeenCalledTimes(1);
    unmount();
  });

  it('asks again every interval once answered', async () => {
    vi.useFakeTimers();
    const fetchStub = vi.fn(async () => Response.json({ connectors: [] }));
    vi.stubGlobal('fetch', fetchStub);
    const { unmount } = renderHook(() => useSyncStatus(true));
    await vi.advanceTimersByTimeAsync(SYNC_POLL_MS * 2);
    expect(fetchStub).toHaveBeenCalledTimes(3);
    unmount();
  });
});
