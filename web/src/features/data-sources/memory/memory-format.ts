// How a memory search result is shown.

export const RESULT_PREVIEW_LENGTH = 250;

export function resultPreview(content: string): string {
  return content.length > RESULT_PREVIEW_LENGTH ? `${content.slice(0, RESULT_PREVIEW_LENGTH)}...` : content;
}

export type ScoreTone = 'success' | 'warning' | 'tertiary';

export function scoreTone(score: number): ScoreTone {
  if (score > 0.5) return 'success';
  if (score > 0.2) return 'warning';
  return 'tertiary';
}

export const plural = (n: number, word: string): string => `${n} ${word}${n === 1 ? '' : 's'}`;
