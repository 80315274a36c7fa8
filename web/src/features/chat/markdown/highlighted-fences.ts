// Long fences highlighted in the worker, kept by language and code, so a
// fence drawn again (a finished answer, a conversation opened again) does not
// wait. Without a worker they are highlighted on the page.
import { RecentMap } from '../../../lib/recent-map';
import { useEffect, useReducer } from 'react';
import { askWorker, onWorkerGone } from './code-worker-client';
import { highlightFence, type HighlightedFence } from './fence-highlight';

const KEEP = 20;
const done = new RecentMap<string, HighlightedFence>(KEEP);
const asked = new Set<string>();
const listeners = new Set<() => void>();

const keyOf = (code: string, language?: string) => `${language ?? ''}\u0000${code}`;

function notify(): void {
  for (const listener of [...listeners]) listener();
}

onWorkerGone(() => {
  asked.clear();
  notify();
});

/** The fence highlighted; undefined while the worker is still at it. */
function highlighted(code: string, language?: string): HighlightedFence | undefined {
  const key = keyOf(code, language);
  const found = done.get(key);
  if (found) return found;
  if (asked.has(key)) return undefined;
  const sent = askWorker({ kind: 'fence', code, language }, (answer) => {
    asked.delete(key);
    if (answer.kind === 'fence') done.set(key, answer.fence);
    notify();
  });
  if (sent) {
    asked.add(key);
    return undefined;
  }
  const fence = highlightFence(code, language);
  done.set(key, fence);
  return fence;
}

/** The fence highlighted, drawn again once the worker's answer comes. */
export function useHighlightedFence(code: string, language?: string): HighlightedFence | undefined {
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const fence = highlighted(code, language);
  useEffect(() => {
    if (fence) return undefined;
    const key = keyOf(code, language);
    const listener = () => {
      if (done.has(key) || !asked.has(key)) redraw();
    };
    listeners.add(listener);
    // The answer may have come between the render and now.
    listener();
    return () => {
      listeners.delete(listener);
    };
  }, [fence, code, language]);
  return fence;
}
