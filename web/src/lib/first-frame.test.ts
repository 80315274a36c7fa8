// What waits for the page's first frame is drawn once that frame is out, and
// also in a page that draws no frames at all (started hidden).
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type FirstFrame = typeof import('./first-frame');

// The module remembers the frame for the page's lifetime: each case loads it afresh.
async function freshModule(): Promise<FirstFrame> {
  vi.resetModules();
  return import('./first-frame');
}

describe('first frame', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('tells its listeners after the frame asked for has been drawn, not in it', async () => {
    const { firstFrameDrawn, whenFirstFrameDrawn } = await freshModule();
    const heard = vi.fn();
    expect(firstFrameDrawn()).toBe(false);
    whenFirstFrameDrawn(heard);
    vi.advanceTimersToNextFrame();
    expect(heard).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(heard).toHaveBeenCalledTimes(1);
    expect(firstFrameDrawn()).toBe(true);

    const later = vi.fn();
    whenFirstFrameDrawn(later);
    expect(later).toHaveBeenCalledTimes(1);
    vi.runAllTimers();
    expect(heard).toHaveBeenCalledTimes(1);
  });

  it('tells them within a second where no frame is ever drawn', async () => {
    vi.stubGlobal('requestAnimationFrame', () => 0);
    const { firstFrameDrawn, whenFirstFrameDrawn } = await freshModule();
    const heard = vi.fn();
    whenFirstFrameDrawn(heard);
    vi.advanceTimersByTime(999);
    expect(heard).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(heard).toHaveBeenCalledTimes(1);
    expect(firstFrameDrawn()).toBe(true);
  });

  it('does not call a listener that was cancelled', async () => {
    const { whenFirstFrameDrawn } = await freshModule();
    const heard = vi.fn();
    whenFirstFrameDrawn(heard)();
    vi.runAllTimers();
    expect(heard).not.toHaveBeenCalled();
  });
});
