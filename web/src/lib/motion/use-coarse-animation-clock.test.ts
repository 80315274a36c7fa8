// The coarse clock moves its animations on while someone can see them, and
// holds them still (paused, nothing to draw) otherwise.
import { renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useCoarseAnimationClock } from './use-coarse-animation-clock';

/** Just enough of a CSS animation for the clock: a name, pause() and a current time. */
class FakeCSSAnimation {
  currentTime: number | null = null;
  paused = false;
  constructor(readonly animationName: string) {}
  pause() {
    this.paused = true;
  }
  play() {
    this.paused = false;
  }
}

function mountClock(element: HTMLElement) {
  const pulse = new FakeCSSAnimation('pulse');
  const other = new FakeCSSAnimation('other');
  element.getAnimations = () => [pulse, other] as unknown as Animation[];
  const ref = { current: element };
  const hook = renderHook(() => useCoarseAnimationClock(ref, ['pulse'], 100));
  return { pulse, other, unmount: hook.unmount };
}

describe('useCoarseAnimationClock', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.stubGlobal('CSSAnimation', FakeCSSAnimation);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    document.body.replaceChildren();
  });

  const cases: { name: string; arrange: (element: HTMLElement) => void; moves: boolean }[] = [
    { name: 'a visible, focused page', arrange: () => {}, moves: true },
    {
      name: 'a window without the focus',
      arrange: () => vi.spyOn(document, 'hasFocus').mockReturnValue(false),
      moves: false,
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

  it.each(cases)('pauses its animations and moves them on only for $name', ({ arrange, moves }) => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    const element = document.createElement('div');
    document.body.append(element);
    arrange(element);
    const { pulse, other, unmount } = mountClock(element);
    vi.advanceTimersByTime(1000);
    expect(pulse.paused).toBe(true);
    expect(pulse.currentTime !== null && pulse.currentTime > 0).toBe(moves);
    expect(other).toMatchObject({ paused: false, currentTime: null });
    unmount();
    expect(pulse.paused).toBe(false);
  });
});
