// The public savings leaderboard: one row per anonymous id in a hosted table.
// Where it lives and its client key are set per deployment at build time
// (VITE_LEADERBOARD_BASE_URL, VITE_LEADERBOARD_API_KEY); the fall-backs are
// unresolvable placeholders, so an unconfigured build publishes nothing.
import type { SavingsSummary } from '../records';

const env = import.meta.env as Record<string, string | undefined>;

export const leaderboardBaseUrl: string =
  env.VITE_LEADERBOARD_BASE_URL || 'https://placeholder.invalid/set-leaderboard-base-url-at-build';

export const leaderboardApiKey: string = env.VITE_LEADERBOARD_API_KEY || 'set-leaderboard-key-at-build';

/** The provider whose cloud price counts as the user's money saved. */
const REFERENCE_PROVIDER = 'claude-opus-4.6';

/** Within one 30-s poll: a slow service never piles requests up. */
const UPSERT_TIMEOUT_MS = 15_000;

export interface LeaderboardEntry {
  anon_id: string;
  display_name: string;
  email: string;
  total_calls: number;
  total_tokens: number;
  dollar_savings: number;
  energy_wh_saved: number;
  flops_saved: number;
  token_counting_version: number;
}

export interface OptInValues {
  anonId: string;
  displayName: string;
  email: string;
}

const numberOr0 = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** A savings answer without a provider list counts as no savings, not as a failure. */
export function buildLeaderboardEntry(summary: SavingsSummary, optIn: OptInValues): LeaderboardEntry {
  const providers = Array.isArray(summary.per_provider) ? summary.per_provider : [];
  const reference = providers.find((entry) => entry?.provider === REFERENCE_PROVIDER);
  return {
    anon_id: optIn.anonId,
    display_name: optIn.displayName,
    email: optIn.email,
    total_calls: numberOr0(summary.total_calls),
    total_tokens: numberOr0(summary.total_tokens),
    dollar_savings: numberOr0(reference?.total_cost),
    energy_wh_saved: providers.reduce((sum, entry) => sum + numberOr0(entry?.energy_wh), 0),
    flops_saved: providers.reduce((sum, entry) => sum + numberOr0(entry?.flops), 0),
    token_counting_version: summary.token_counting_version ?? 1,
  };
}

/** Inserts the row or merges it into the one with the same anon_id. True when the service took it. */
export async function upsertLeaderboardEntry(entry: LeaderboardEntry): Promise<boolean> {
  try {
    const response = await fetch(`${leaderboardBaseUrl}/rest/v1/savings_entries?on_conflict=anon_id`, {
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        apikey: leaderboardApiKey,
        Authorization: `Bearer ${leaderboardApiKey}`,
        Prefer: 'resolution=merge-duplicates',
      },
      body: JSON.stringify(entry),
      signal: AbortSignal.timeout(UPSERT_TIMEOUT_MS),
    });
    return response.ok;
  } catch {
    return false;
  }
}
