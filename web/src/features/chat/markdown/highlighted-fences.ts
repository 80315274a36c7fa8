// Long fences highlighted in the worker, kept by language and code, so a
// fence drawn again (a finished answer, a conversation opened again) does not
// wait. Without a worker they are highlighted on the page.
import { useMemo } from 'react';
import { highlightFence, type HighlightedFence } from './fence-highlight';
import { WorkerAnswers } from './worker-answers';

const done = new WorkerAnswers<HighlightedFence | null>(20, (answer) => (answer.kind === 'fence' ? answer.fence : null));

/** The fence highlighted, drawn again once the worker's answer comes; undefined until then. */
export function useHighlightedFence(code: string, language?: string): HighlightedFence | undefined {
  const key = `${language ?? ''}\u0000${code}`;
  const keys = useMemo(() => [key], [key]);
  const fence = done.get(key, () => ({ kind: 'fence', code, language }), () => highlightFence(code, language));
  done.useSettled(fence === undefined ? keys : NONE);
  return fence ?? undefined;
}

const NONE: string[] = [];
