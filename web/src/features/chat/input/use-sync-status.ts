// While Deep Research is on, polls how far the connected sources have synced.
import { useEffect, useState } from 'react';
import { getSyncStatus, listConnectors } from '../../../lib/connectors';

export const SYNC_POLL_MS = 5000;

export interface SyncHint {
  syncing: boolean;
  itemsSynced: number;
}

const IDLE: SyncHint = { syncing: false, itemsSynced: 0 };

export async function readSyncHint(): Promise<SyncHint> {
  const connected = (await listConnectors()).filter((c) => c.connected);
  if (connected.length === 0) return IDLE;
  const statuses = await Promise.all(connected.map((c) => getSyncStatus(c.connector_id).catch(() => undefined)));
  let syncing = false;
  let itemsSynced = 0;
  for (const status of statuses) {
    if (!status) continue;
    if (status.state === 'syncing') syncing = true;
    itemsSynced += status.items_synced ?? 0;
  }
  return { syncing, itemsSynced };
}

export function useSyncStatus(enabled: boolean): SyncHint {
  const [hint, setHint] = useState<SyncHint>(IDLE);
  useEffect(() => {
    if (!enabled) {
      setHint(IDLE);
      return undefined;
    }
    let live = true;
    // A round still waiting on a slow server is not stacked with another.
    let waiting = false;
    const poll = () => {
      if (waiting) return;
      waiting = true;
      readSyncHint()
        .then((next) => {
          if (live) setHint(next);
        })
        .catch(() => undefined) // a failed list keeps the last state
        .finally(() => {
          waiting = false;
        });
    };
    poll();
    const timer = setInterval(poll, SYNC_POLL_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [enabled]);
  return hint;
}
