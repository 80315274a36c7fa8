import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TELEMETRY_POLL_MS, useTelemetryPoll } from './use-telemetry-poll';

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('useTelemetryPoll', () => {
  it('asks no more while a slow server has not answered, and cancels on unmount', async () => {
    vi.useFakeTimers();
    const signals: AbortSignal[] = [];
    const fetchStub = vi.fn(
      (_url: string, init?: RequestInit) =>
        new Promise<Response>((_resolve, reject) => {
          const signal = init?.signal as AbortSignal;
          signals.push(signal);
          signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
        }),
    );
    vi.stubGlobal('fetch', fetchStub);
    const { unmount } = renderHook(() => useTelemetryPoll());
    await vi.advanceTimersByTimeAsync(TELEMETRY_POLL_MS * 3);
    expect(fetchStub.mock.calls.map(([url]) => url)).toEqual([
      expect.stringMatching(/\/v1\/telemetry\/energy$/),
      expect.stringMatching(/\/v1\/telemetry\/stats$/),
    ]);
    unmount();
    expect(signals.every((s) => s.aborted)).toBe(true);
  });

  it('polls again every interval once the answers came', async () => {
    vi.useFakeTimers();
    const fetchStub = vi.fn(async (url: string) =>
      Response.json(url.endsWith('/energy') ? { avg_power_w: 3 } : { requests: 1 }),
    );
    vi.stubGlobal('fetch', fetchStub);
    const { result, unmount } = renderHook(() => useTelemetryPoll());
    await vi.advanceTimersByTimeAsync(TELEMETRY_POLL_MS * 2);
    expect(fetchStub).toHaveBeenCalledTimes(6);
    expect(result.current.energy).toEqual({ avg_power_w: 3 });
    unmount();
  });
});
