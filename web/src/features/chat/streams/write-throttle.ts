// Streamed text is stored at most once per 80 ms: every store write serialises
// the whole conversation document, while the live view follows every frame
// from memory.

export const WRITE_INTERVAL_MS = 80;

// A write beside a long history can itself take tens of milliseconds (over a
// hundred at 5 MB), and the storage then spends about half as long again
// telling the page about the change, which cannot be timed here. The gap
// therefore grows to forty times the write, so that storing while text
// streams stays a small share of the main thread even with the send's first
// and last writes, which cannot be spaced out. Only the write itself is
// timed: the view no longer waits for it.
const WRITE_SHARE = 40;

export interface WriteThrottle {
  /** True when a throttled write is due now; moves the mark when it is. */
  due(): boolean;
  /** Reports how long the write that `due` allowed took. */
  wrote(costMs: number): void;
}

export function createWriteThrottle(now: () => number = () => Date.now()): WriteThrottle {
  let mark = 0;
  let cost = 0;
  return {
    due() {
      const t = now();
      if (t - mark < Math.max(WRITE_INTERVAL_MS, cost * WRITE_SHARE)) return false;
      mark = t;
      return true;
    },
    wrote(costMs) {
      // A slow write counts at once; a quick one after it only halves the
      // estimate, so one lucky write does not bring the slow ones back close together.
      cost = Math.max(costMs, (cost + costMs) / 2);
    },
  };
}
