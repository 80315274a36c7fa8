import { useEffect, useRef, type RefObject } from 'react';
import { nextPictureGap } from './picture-gap';

export interface CoarseClockPace {
  /** The gap between pictures where drawing is cheap. */
  intervalMs: number;
  /** The widest gap the clock may take where drawing is dear. */
  longestIntervalMs: number;
  /** The share of the page's time its pictures may take (a twentieth if not given). */
  share?: number;
}

export interface CoarseClockOptions {
  /** False: the animations run on the engine's own clock (the default is true). */
  enabled?: boolean;
  /** True: the animations hold still where they are, and go on from there after. */
  still?: boolean;
  /** True: they keep moving while the window is visible but does not have the focus. */
  movesUnfocused?: boolean;
}

/**
 * Runs the named CSS animations inside `ref` (pseudo-elements included) on a
 * coarse clock: each is paused and moved to the current time once per
 * picture. The engine then draws only those pictures instead of sixty a
 * second, which is what a slow drift or a gentle idle pulse needs.
 * The clock times each picture (moving the animations, then the engine's
 * style, layout and painting of what changed) and keeps the decoration to a
 * small share of the page's time: where the window paints in software a
 * picture can cost tens of milliseconds, and the gap widens towards
 * `longestIntervalMs`; with a graphics processor it stays at `intervalMs`.
 * The animations keep their keyframes, durations and timing functions from
 * the style sheet; when the clock stops (or `enabled` turns false) they run
 * on the engine's own clock again. They hold still (paused, no pictures
 * drawn) while the page is hidden, while its window does not have the focus
 * (the user is working elsewhere: decoration need not cost their battery)
 * unless the caller says they move on then too (`movesUnfocused`: motion
 * that shows the assistant at work), while a modal overlay covers the page
 * layer they are in (modal.css), and while the caller says so (`still`).
 * They go on from where they stopped.
 */
export function useCoarseAnimationClock(
  ref: RefObject<Element | null>,
  names: readonly string[],
  pace: CoarseClockPace,
  { enabled = true, still = false, movesUnfocused = false }: CoarseClockOptions = {},
): void {
  const { intervalMs, longestIntervalMs, share } = pace;
  const holding = useRef(still);
  useEffect(() => {
    holding.current = still;
  }, [still]);
  useEffect(() => {
    const root = ref.current;
    if (!enabled || !root || typeof root.getAnimations !== 'function') return undefined;
    const started = performance.now();
    const held = new Set<Animation>();
    const inPageLayer = root.closest('[data-page-layer]') !== null;
    let gap = intervalMs;
    let timer = 0;
    let frame = 0;
    let stopped = false;
    // The time spent standing still is left out, so the animations do not jump.
    let heldMs = 0;
    let heldSince: number | null = null;
    const standingStill = () =>
      holding.current ||
      document.hidden ||
      (!movesUnfocused && !document.hasFocus()) ||
      (inPageLayer && document.querySelector('[data-modal-overlay]') !== null);
    const moveOn = (still: boolean) => {
      const now = performance.now();
      if (still) heldSince ??= now;
      else if (heldSince !== null) {
        heldMs += now - heldSince;
        heldSince = null;
      }
      const elapsed = now - started - heldMs;
      for (const animation of root.getAnimations({ subtree: true })) {
        if (!(animation instanceof CSSAnimation) || !names.includes(animation.animationName)) continue;
        if (!held.has(animation)) {
          animation.pause();
          held.add(animation);
        }
        if (!still) animation.currentTime = elapsed;
      }
    };
    const drawPicture = () => {
      frame = 0;
      const pictureStarted = performance.now();
      moveOn(false);
      // A task queued now runs once the engine has drawn this frame.
      window.setTimeout(() => {
        if (stopped) return;
        gap = nextPictureGap(gap, performance.now() - pictureStarted, { intervalMs, longestIntervalMs, share });
      }, 0);
    };
    const tick = () => {
      if (standingStill()) moveOn(true);
      else if (frame === 0) frame = window.requestAnimationFrame(drawPicture);
      timer = window.setTimeout(tick, gap);
    };
    // The first hold waits for the next frame: asking for the animations in
    // the task that changed the page would work its style out there and then.
    let first = window.requestAnimationFrame(() => {
      first = 0;
      moveOn(standingStill());
    });
    timer = window.setTimeout(tick, gap);
    return () => {
      stopped = true;
      window.clearTimeout(timer);
      if (first !== 0) window.cancelAnimationFrame(first);
      if (frame !== 0) window.cancelAnimationFrame(frame);
      for (const animation of held) animation.play();
    };
  }, [ref, names, intervalMs, longestIntervalMs, share, enabled, movesUnfocused]);
}
