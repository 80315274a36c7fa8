import { useRef } from 'react';
import { useCoarseAnimationClock } from '../../../lib/motion/use-coarse-animation-clock';
import { useAppStore } from '../../../store';

const GRID_DRIFT = ['hud-grid-drift'] as const;
// The grid drifts 48 px per 60 s: one whole pixel every 1.25 s. A step
// repaints the whole window, so it may take only a fiftieth of the time;
// where a step is dearer than 25 ms it moves two pixels at once.
const GRID_STEP_MS = 60_000 / 48;
const GRID_PACE = { intervalMs: GRID_STEP_MS, longestIntervalMs: 2 * GRID_STEP_MS, share: 1 / 50 };
// While an answer streams the grid holds still: a step then redraws the whole
// window around the growing answer (where the window paints in software, a
// frame several times as dear as the answer's own), and a pause of the slow
// drift for the length of an answer is not seen.

/** The window's decorative backdrop (glows, drifting grid, noise). */
export function Backdrop() {
  const ref = useRef<HTMLDivElement>(null);
  const streaming = useAppStore((s) => s.streamState.isStreaming);
  useCoarseAnimationClock(ref, GRID_DRIFT, GRID_PACE, { still: streaming });
  return <div ref={ref} className="hud-backdrop" aria-hidden="true" />;
}
