import type { CoarseClockPace } from './use-coarse-animation-clock';

/** The share of the page's time a decoration may take, unless its pace says otherwise. */
const DECORATION_SHARE = 1 / 20;

/**
 * The gap before the next picture of a decoration, given the gap so far and
 * what the last picture cost: long enough that drawing takes at most its
 * share of the time (a twentieth unless the pace says), within the pace's bounds. A dear picture widens the
 * gap at once; cheap ones narrow it by halves, so one quick frame between
 * dear ones does not bring the cost back.
 */
export function nextPictureGap(currentMs: number, pictureCostMs: number, pace: CoarseClockPace): number {
  const share = pace.share ?? DECORATION_SHARE;
  const wanted = Math.min(pace.longestIntervalMs, Math.max(pace.intervalMs, pictureCostMs / share));
  return wanted >= currentMs ? wanted : Math.max(wanted, (currentMs + wanted) / 2);
}
