import { describe, expect, it } from 'vitest';
import { resultPreview, scoreTone } from './memory-format';

describe('memory search results', () => {
  it.each([
    [0.51, 'success'],
    [0.5, 'warning'],
    [0.21, 'warning'],
    [0.2, 'tertiary'],
  ] as const)('score %s takes the %s colours', (score, tone) => {
    expect(scoreTone(score)).toBe(tone);
  });

  it('cuts content after 250 characters', () => {
    expect(resultPreview('a'.repeat(250))).toBe('a'.repeat(250));
    expect(resultPreview('a'.repeat(251))).toBe(`${'a'.repeat(250)}...`);
  });
});
