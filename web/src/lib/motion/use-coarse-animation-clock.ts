import { useEffect, type RefObject } from 'react';

/**
 * Runs the named CSS animations inside `ref` (pseudo-elements included) on a
 * coarse clock: each is paused and moved to the current time every
 * `intervalMs`. The engine then draws one frame per tick instead of sixty a
 * second, which is what a slow drift or a gentle idle pulse needs; without a
 * graphics processor every animated frame costs a large share of a core.
 * The animations keep their keyframes, durations and timing functions from
 * the style sheet; when the clock stops (or `enabled` turns false) they run
 * on the engine's own clock again. They hold still (paused, no frames
 * drawn) while the page is hidden, while its window does not have the focus
 * (the user is working elsewhere: decoration need not cost their battery),
 * and while a modal overlay covers the page layer they are in (modal.css).
 */
export function useCoarseAnimationClock(
  ref: RefObject<Element | null>,
  names: readonly string[],
  intervalMs: number,
  enabled = true,
): void {
  useEffect(() => {
    const root = ref.current;
    if (!enabled || !root || typeof root.getAnimations !== 'function') return undefined;
    const started = performance.now();
    const held = new Set<Animation>();
    const inPageLayer = root.closest('[data-page-layer]') !== null;
    const standingStill = () =>
      document.hidden || !document.hasFocus() || (inPageLayer && document.querySelector('[data-modal-overlay]') !== null);
    const tick = () => {
      const still = standingStill();
      const elapsed = performance.now() - started;
      for (const animation of root.getAnimations({ subtree: true })) {
        if (!(animation instanceof CSSAnimation) || !names.includes(animation.animationName)) continue;
        if (!held.has(animation)) {
          animation.pause();
          held.add(animation);
        }
        if (!still) animation.currentTime = elapsed;
      }
    };
    tick();
    const timer = window.setInterval(tick, intervalMs);
    return () => {
      window.clearInterval(timer);
      for (const animation of held) animation.play();
    };
  }, [ref, names, intervalMs, enabled]);
}
