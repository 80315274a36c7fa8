// "Searching over N items" while connected sources are still being indexed.
import { useSyncStatus } from './use-sync-status';

export function SyncIndicator({ deepResearch }: { deepResearch: boolean }) {
  const { syncing, itemsSynced } = useSyncStatus(deepResearch);
  if (!deepResearch || !syncing || itemsSynced <= 0) return null;
  return (
    <div className="text-center text-[11px] text-[var(--color-text-tertiary)]" data-testid="sync-indicator">
      Searching over{' '}
      <span key={itemsSynced} className="sync-bump text-[var(--color-text-secondary)]">
        {itemsSynced.toLocaleString()}
      </span>{' '}
      items - sync in progress, results will improve as more data is indexed.
    </div>
  );
}
