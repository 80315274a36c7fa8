// The storage statistics, at once and every 30 s while the dashboard is shown.
import { useState } from 'react';
import { getStorageStats } from '../../lib/api';
import type { StorageStats } from '../../lib/records';
import { usePoll } from '../../lib/use-poll';

export const STORAGE_STATS_POLL_MS = 30_000;
const FAILED = 'Failed to fetch storage stats';

export interface StorageStatsState {
  stats: StorageStats | null;
  loading: boolean;
  error: string | null;
  refresh: () => void;
}

export function useStorageStats(): StorageStatsState {
  const [stats, setStats] = useState<StorageStats | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const { refresh } = usePoll(STORAGE_STATS_POLL_MS, async (isCurrent) => {
    setLoading(true);
    try {
      const answer = await getStorageStats();
      if (!isCurrent()) return;
      // The client answers zeros with an `error` when the request failed:
      // that is a failure to show, not statistics. The client has logged it.
      if (answer.error !== undefined) {
        setError(FAILED);
      } else {
        setStats(answer);
        setError(null);
      }
    } catch (failure) {
      if (!isCurrent()) return;
      // Only a success answer that is not JSON gets here: the parser's words
      // ("Unexpected token '<'…") mean nothing to the user; the console keeps them.
      console.error('[useStorageStats] Error:', failure);
      setError(FAILED);
    } finally {
      if (isCurrent()) setLoading(false);
    }
  });
  return { stats, loading, error, refresh };
}
