// Sizes the pieces of work that are drawn between frames: the layout of each
// piece is timed, and the next piece holds as many items as fit the budget at
// the rate seen, so no task grows long, whatever the machine and the messages.

/** Time the layout of one piece may take, well under a long task (50 ms). */
export const FRAME_BUDGET_MS = 16;

export class SliceSizer {
  private size: number;

  constructor(
    first: number,
    private readonly min: number,
    private readonly max: number,
  ) {
    this.size = first;
  }

  /** Items for the next piece. */
  get next(): number {
    return this.size;
  }

  /** A piece of `count` items took a frame of `ms` to draw. */
  learn(count: number, ms: number): void {
    if (count <= 0) return;
    const fitting = Math.floor((count * FRAME_BUDGET_MS) / Math.max(ms, 1));
    // At most twice as many as last time: one quick frame may be luck.
    this.size = Math.min(this.max, Math.max(this.min, Math.min(fitting, count * 2)));
  }
}

/**
 * Lays `element` out now and gives the time that took: what the piece
 * committed just before costs, measured alone, in the task that committed it.
 */
export function layoutTime(element: HTMLElement): number {
  const start = performance.now();
  void element.scrollHeight;
  return performance.now() - start;
}

/** Runs `work` in a task after the next frame, so each piece is painted before the next. Gives the cancel. */
export function afterNextFrame(work: () => void): () => void {
  if (typeof requestAnimationFrame !== 'function' || typeof MessageChannel !== 'function') {
    const timer = setTimeout(work, 16);
    return () => clearTimeout(timer);
  }
  let channel: MessageChannel | undefined;
  const frame = requestAnimationFrame(() => {
    channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel?.port1.close();
      work();
    };
    channel.port2.postMessage(null);
  });
  return () => {
    cancelAnimationFrame(frame);
    channel?.port1.close();
  };
}
