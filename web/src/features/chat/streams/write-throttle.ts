// Streamed text is stored at most once per 80 ms: every store write serialises
// the whole conversation document, while the live view follows every frame
// from memory.

export const WRITE_INTERVAL_MS = 80;

// A write beside a long history can itself take tens of milliseconds; the gap
// then grows so that storing never takes more than a tenth of the time. Only
// the write itself is timed: the view no longer waits for it.
const WRITE_SHARE = 10;

export interface WriteThrottle {
  /** True when a throttled write is due now; moves the mark when it is. */
  due(): boolean;
  /** Reports how long the write that `due` allowed took. */
  wrote(costMs: number): void;
}

export function createWriteThrottle(now: () => number = () => Date.now()): WriteThrottle {
  let mark = 0;
  let interval = WRITE_INTERVAL_MS;
  return {
    due() {
      const t = now();
      if (t - mark < interval) return false;
      mark = t;
      return true;
    },
    wrote(costMs) {
      interval = Math.max(WRITE_INTERVAL_MS, costMs * WRITE_SHARE);
    },
  };
}
