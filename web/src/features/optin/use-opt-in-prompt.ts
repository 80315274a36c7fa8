import { useEffect } from 'react';
import { useAppStore } from '../../store';

/** Opens the leaderboard dialog by itself once, on the first start, answered or not. */
export function useOptInPrompt(): void {
  useEffect(() => {
    const state = useAppStore.getState();
    if (state.optInModalSeen) return;
    state.setOptInModalOpen(true);
    state.markOptInModalSeen();
  }, []);
}
