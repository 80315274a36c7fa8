import { describe, expect, it } from 'vitest';
import { costRows, formatCount } from './cloud-prices';
import { greeting } from './greeting';

describe('cost rows', () => {
  it('compares a million prompt tokens with the hosted prices', () => {
    expect(costRows({ total_prompt_tokens: 1_000_000, total_completion_tokens: 200_000, local_cost: 0.5 })).toEqual([
      { name: 'GPT-5.3', primary: true, cost: '$4.0000', saving: '$3.5000' },
      { name: 'Claude Opus 4.6', primary: false, cost: '$10.0000', saving: '$9.5000' },
      { name: 'Gemini 3.1 Pro', primary: false, cost: '$4.4000', saving: '$3.9000' },
    ]);
  });

  it('shows no saving of a hundredth of a cent or less, and counts missing savings as zero', () => {
    expect(costRows({ total_prompt_tokens: 50, total_completion_tokens: 0, local_cost: 0 })[0]).toEqual({
      name: 'GPT-5.3',
      primary: true,
      cost: '$0.0001',
    });
    expect(costRows(null).map((r) => r.cost)).toEqual(['$0.0000', '$0.0000', '$0.0000']);
  });
});

describe('formatCount', () => {
  it.each([
    [1_234_567, '1.2M'],
    [1_000_000, '1.0M'],
    [999_999, '1000.0K'],
    [1_000, '1.0K'],
    [999, '999'],
    [0, '0'],
  ])('%d -> %s', (n, text) => {
    expect(formatCount(n)).toBe(text);
  });
});

describe('greeting', () => {
  it.each([
    [0, 0, 'Good morning'],
    [11, 59, 'Good morning'],
    [12, 0, 'Good afternoon'],
    [17, 59, 'Good afternoon'],
    [18, 0, 'Good evening'],
    [23, 59, 'Good evening'],
  ])('%d:%d -> %s', (h, m, text) => {
    expect(greeting(new Date(2026, 11, 13, h, m))).toBe(text);
  });
});
