import { useRef } from 'react';
import { useCoarseAnimationClock } from '../../../lib/motion/use-coarse-animation-clock';

const GRID_DRIFT = ['hud-grid-drift'] as const;
// The grid drifts 48 px per 60 s: one whole pixel every 1.25 s.
const GRID_STEP_MS = 60_000 / 48;

/** The window's decorative backdrop (glows, drifting grid, noise). */
export function Backdrop() {
  const ref = useRef<HTMLDivElement>(null);
  useCoarseAnimationClock(ref, GRID_DRIFT, GRID_STEP_MS);
  return <div ref={ref} className="hud-backdrop" aria-hidden="true" />;
}
