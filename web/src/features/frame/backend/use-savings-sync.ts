import { useEffect } from 'react';
import { buildLeaderboardEntry, getSavings, upsertLeaderboardEntry } from '../../../lib/api';
import { useAppStore } from '../../../store';

const SAVINGS_POLL_MS = 30_000;

/**
 * Keeps the savings summary fresh while the application runs and, while the
 * user has opted in, publishes it to the leaderboard. A change of the opt-in
 * values restarts the poll, so the next upload carries them at once.
 */
export function useSavingsSync(): void {
  const optInEnabled = useAppStore((s) => s.optInEnabled);
  const displayName = useAppStore((s) => s.optInDisplayName);
  const email = useAppStore((s) => s.optInEmail);
  const anonId = useAppStore((s) => s.optInAnonId);

  useEffect(() => {
    let alive = true;
    const sync = () => {
      getSavings().then(
        (summary) => {
          if (!alive) return;
          useAppStore.getState().setSavings(summary);
          if (optInEnabled && displayName !== '' && summary) {
            void upsertLeaderboardEntry(buildLeaderboardEntry(summary, { anonId, displayName, email }));
          }
        },
        (error: unknown) => {
          if (alive) console.error('[App] Failed to fetch savings', error);
        },
      );
    };
    sync();
    const timer = setInterval(sync, SAVINGS_POLL_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [optInEnabled, displayName, email, anonId]);
}
