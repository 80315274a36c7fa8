import { useEffect } from 'react';
import { getSavings } from '../../../lib/api';
import { useAppStore } from '../../../store';

const SAVINGS_POLL_MS = 30_000;

/** Keeps the savings summary fresh while the application runs. */
export function useSavingsSync(): void {
  useEffect(() => {
    let alive = true;
    const sync = () => {
      getSavings().then(
        (summary) => {
          if (alive) useAppStore.getState().setSavings(summary);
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
  }, []);
}
