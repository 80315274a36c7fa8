// Answers of the code worker kept by key: each key is asked once, its answer
// kept among the recent ones, and whoever waits is told when it comes. When
// no worker can run, or once it failed, the answer is worked out on the page.
import { useEffect, useReducer } from 'react';
import { RecentMap } from '../../../lib/recent-map';
import type { CodeAnswer, CodeQuery } from './code-work';
import { askWorker, onWorkerGone } from './code-worker-client';

export class WorkerAnswers<T> {
  private readonly known: RecentMap<string, T>;
  private readonly asked = new Set<string>();
  private readonly listeners = new Set<() => void>();

  constructor(
    keep: number,
    /** The answer's value, from what the worker sent back. */
    private readonly read: (answer: CodeAnswer) => T,
  ) {
    this.known = new RecentMap(keep);
    // Keys still waiting are asked again, and answered on the page.
    onWorkerGone(() => {
      this.asked.clear();
      this.notify();
    });
  }

  /** The key's answer; undefined while the worker is still at it. */
  get(key: string, query: () => CodeQuery, onPage: () => T): T | undefined {
    const found = this.known.get(key);
    if (found !== undefined) return found;
    if (this.asked.has(key)) return undefined;
    const sent = askWorker(query(), (answer) => {
      this.asked.delete(key);
      this.known.set(key, this.read(answer));
      this.notify();
    });
    if (sent) {
      this.asked.add(key);
      return undefined;
    }
    const value = onPage();
    this.known.set(key, value);
    return value;
  }

  /** Whether waiting for the key is over: answered, or no longer asked. */
  settled(key: string): boolean {
    return this.known.has(key) || !this.asked.has(key);
  }

  /** Draws the component again once any of `keys` is settled. */
  useSettled(keys: readonly string[]): void {
    const [, redraw] = useReducer((n: number) => n + 1, 0);
    useEffect(() => {
      if (keys.length === 0) return undefined;
      const listener = () => {
        if (keys.some((key) => this.settled(key))) redraw();
      };
      this.listeners.add(listener);
      // The answer may have come between the render and now.
      listener();
      return () => {
        this.listeners.delete(listener);
      };
    }, [keys]);
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}
