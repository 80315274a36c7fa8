// The coarse clock moves its animations on while someone can see them, and
// holds them still (paused, nothing to draw) otherwise.
import { renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeCSSAnimation } from '../../test/fake-css-animation';
import { useCoarseAnimationClock, type CoarseClockOptions } from './use-coarse-animation-clock';

const PACE = { intervalMs: 100, longestIntervalMs: 750 };
const NAMES = ['pulse'];

function mountClock(element: HTMLElement, options: CoarseClockOptions = {}) {
  const pulse = new FakeCSSAnimation('pulse');
  const other = new FakeCSSAnimation('other');
  element.getAnimations = () => [pulse, other] as unknown as Animation[];
  const ref = { current: element };
  const hook = renderHook((props: CoarseClockOptions) => useCoarseAnimationClock(ref, NAMES, PACE, props), {
    initialProps: options,
  });
  return { pulse, other, unmount: hook.unmount, rerender: hook.rerender };
}

describe('useCoarseAnimationClock', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    vi.stubGlobal('CSSAnimation', FakeCSSAnimation);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    document.body.replaceChildren();
  });

  const cases: { name: string; arrange: (element: HTMLElement) => void; moves: boolean; options?: CoarseClockOptions }[] = [
    { name: 'a visible, focused page', arrange: () => {}, moves: true },
    { name: 'a caller that holds it still', arrange: () => {}, moves: false, options: { still: true } },
    {
      name: 'a window without the focus',
      arrange: () => vi.spyOn(document, 'hasFocus').mockReturnValue(false),
      moves: false,
    },
    {
      name: 'a window without the focus, for motion that moves unfocused',
      arrange: () => vi.spyOn(document, 'hasFocus').mockReturnValue(false),
      moves: true,
      options: { movesUnfocused: true },
    },
    {
      name: 'a hidden page, even for motion that moves unfocused',
      arrange: () => vi.spyOn(document, 'hidden', 'get').mockReturnValue(true),
      moves: false,
      options: { movesUnfocused: true },
    },
    {
      name: 'a hidden page',
      arrange: () => vi.spyOn(document, 'hidden', 'get').mockReturnValue(true),
      moves: false,
    },
    {
      name: 'a page layer under a modal overlay',
      arrange: (element) => {
        const layer = document.createElement('div');
        layer.setAttribute('data-page-layer', '');
        layer.append(element);
        const overlay = document.createElement('div');
        overlay.setAttribute('data-modal-overlay', '');
        document.body.append(layer, overlay);
      },
      moves: false,
    },
  ];

  it.each(cases)('pauses its animations and moves them on only for $name', ({ arrange, moves, options }) => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    const element = document.createElement('div');
    document.body.append(element);
    arrange(element);
    const { pulse, other, unmount } = mountClock(element, options);
    vi.advanceTimersByTime(1000);
    expect(pulse.paused).toBe(true);
    expect(pulse.currentTime !== null && pulse.currentTime > 0).toBe(moves);
    expect(other).toMatchObject({ paused: false, currentTime: null });
    unmount();
    expect(pulse.paused).toBe(false);
  });

  it('goes on from where it stood still, without a jump', () => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    let now = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => now);
    const element = document.createElement('div');
    document.body.append(element);
    const { pulse, rerender, unmount } = mountClock(element);
    const run = (ms: number) => {
      for (let t = 0; t < ms; t += 10) {
        now += 10;
        vi.advanceTimersByTime(10);
      }
    };
    run(1000);
    rerender({ still: true });
    run(5000);
    const held = pulse.currentTime ?? 0;
    expect(held).toBeLessThanOrEqual(1100);
    rerender({ still: false });
    run(1000);
    expect(pulse.currentTime).toBeGreaterThan(held);
    // Not the 7 s of the page's clock: the 5 s held are left out.
    expect(pulse.currentTime).toBeLessThanOrEqual(held + 1100);
    unmount();
  });

  it('spaces its pictures out when each one is dear to draw, and back when they are cheap', () => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    const element = document.createElement('div');
    document.body.append(element);
    const { pulse, unmount } = mountClock(element);
    let pictureCostMs = 40;
    let pictures = 0;
    let now = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => now);
    // Moving the animation on costs the engine this long to draw.
    Object.defineProperty(pulse, 'currentTime', {
      set() {
        pictures += 1;
        now += pictureCostMs;
      },
    });
    const picturesIn = (ms: number) => {
      const before = pictures;
      vi.advanceTimersByTime(ms);
      return pictures - before;
    };
    picturesIn(3000); // settle
    // 40 ms a picture: at most one per 750 ms (a twentieth of the time would be 800).
    expect(picturesIn(7500)).toBeLessThanOrEqual(11);
    pictureCostMs = 1;
    picturesIn(3000);
    expect(picturesIn(1000)).toBeGreaterThanOrEqual(9);
    unmount();
  });
});
