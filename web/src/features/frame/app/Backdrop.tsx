import { useRef } from 'react';
import { useCoarseAnimationClock } from '../../../lib/motion/use-coarse-animation-clock';

const GRID_DRIFT = ['hud-grid-drift'] as const;
// The grid drifts 48 px per 60 s: one whole pixel every 1.25 s. A step
// repaints the whole window, so it may take only a fiftieth of the time;
// where a step is dearer than 25 ms it moves two pixels at once.
const GRID_STEP_MS = 60_000 / 48;
const GRID_PACE = { intervalMs: GRID_STEP_MS, longestIntervalMs: 2 * GRID_STEP_MS, share: 1 / 50 };

/** The window's decorative backdrop (glows, drifting grid, noise). */
export function Backdrop() {
  const ref = useRef<HTMLDivElement>(null);
  useCoarseAnimationClock(ref, GRID_DRIFT, GRID_PACE);
  return <div ref={ref} className="hud-backdrop" aria-hidden="true" />;
}
