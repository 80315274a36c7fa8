// Streamed text is stored at most once per 80 ms: every store write serialises
// the whole conversation document, while the live view follows every piece.

export const WRITE_INTERVAL_MS = 80;

export interface WriteThrottle {
  /** True when a throttled write is due now; moves the mark when it is. */
  due(): boolean;
}

export function createWriteThrottle(now: () => number = () => Date.now()): WriteThrottle {
  let mark = 0;
  return {
    due() {
      const t = now();
      if (t - mark < WRITE_INTERVAL_MS) return false;
      mark = t;
      return true;
    },
  };
}
