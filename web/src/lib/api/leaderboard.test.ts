import { describe, expect, it } from 'vitest';
import type { SavingsSummary } from '../records';
import { buildLeaderboardEntry } from './leaderboard';

const optIn = { anonId: 'anon-1', displayName: 'Ada', email: 'ada@example.org' };
const base = { total_calls: 7, total_tokens: 900, total_prompt_tokens: 400, total_completion_tokens: 500, local_cost: 0 };

describe('leaderboard entry from a savings answer', () => {
  it.each([
    [
      'reference provider present, a missing figure counts 0',
      {
        ...base,
        per_provider: [
          { provider: 'gpt-5', total_cost: 1.5, energy_wh: 2, flops: 10 },
          { provider: 'claude-opus-4.6', total_cost: 3.25, flops: 5 },
        ],
        token_counting_version: 2,
      },
      { dollar_savings: 3.25, energy_wh_saved: 2, flops_saved: 15, token_counting_version: 2 },
    ],
    [
      'no reference provider',
      { ...base, per_provider: [{ provider: 'gpt-5', total_cost: 9, energy_wh: 1.5, flops: 3 }] },
      { dollar_savings: 0, energy_wh_saved: 1.5, flops_saved: 3, token_counting_version: 1 },
    ],
    [
      'no provider list at all',
      base,
      { dollar_savings: 0, energy_wh_saved: 0, flops_saved: 0, token_counting_version: 1 },
    ],
  ])('%s', (_name, summary, figures) => {
    expect(buildLeaderboardEntry(summary as SavingsSummary, optIn)).toEqual({
      anon_id: 'anon-1',
      display_name: 'Ada',
      email: 'ada@example.org',
      total_calls: 7,
      total_tokens: 900,
      ...figures,
    });
  });
});
