// The code work done away from the page's main thread (code-worker.ts), or on
// the page when no worker can run.
import { highlightFence, type HighlightedFence } from './fence-highlight';
import { detectLanguage } from './language-detection';

export type CodeQuery = { kind: 'language'; text: string } | { kind: 'fence'; code: string; language?: string };

export type CodeAnswer = { kind: 'language'; language: string | null } | { kind: 'fence'; fence: HighlightedFence };

export function answerQuery(query: CodeQuery): CodeAnswer {
  if (query.kind === 'language') return { kind: 'language', language: detectLanguage(query.text) };
  return { kind: 'fence', fence: highlightFence(query.code, query.language) };
}
