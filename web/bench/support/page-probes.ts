// What the streaming benchmarks read inside the page, in Chromium and in the
// desktop window alike: the time spent in storage writes, and the frames that
// showed a change of the page.

export interface StorageWrites {
  /** Milliseconds spent in storage writes since the start or the last `take`. */
  take(): number;
  /** Each write's milliseconds, of the key asked for at the start. */
  readonly ofKey: number[];
  /** Writes as the page would, without being timed. */
  untimed(storage: Storage, key: string, value: string): void;
}

/** Times every storage write from now on (the page's and the benchmark's). */
export function timeStorageWrites(key?: string): StorageWrites {
  let spentMs = 0;
  const ofKey: number[] = [];
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function timedSetItem(this: Storage, name: string, value: string) {
    const t0 = performance.now();
    try {
      setItem.call(this, name, value);
    } finally {
      const spent = performance.now() - t0;
      spentMs += spent;
      if (name === key) ofKey.push(spent);
    }
  };
  return {
    take() {
      const taken = spentMs;
      spentMs = 0;
      return taken;
    },
    ofKey,
    untimed: (storage, name, value) => setItem.call(storage, name, value),
  };
}

/** From now on, the time of every frame that followed a change of the page (one per frame). */
export function markVisibleUpdates(): number[] {
  const updates: number[] = [];
  let markPending = false;
  new MutationObserver(() => {
    if (markPending) return;
    markPending = true;
    requestAnimationFrame((t) => {
      markPending = false;
      updates.push(t);
    });
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
  return updates;
}
