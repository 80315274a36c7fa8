// The sources tab's two polls: the connector list (into the store, so the
// next visit shows it at once) and the sync state of every connected entry.
import { useCallback, useEffect, useRef, useState } from 'react';
import { messageOf } from '../../../lib/api';
import { getSyncStatus, listConnectors } from '../../../lib/connectors';
import type { ConnectorState, SyncStatus } from '../../../lib/records';
import { useAppStore } from '../../../store';
import { SYNC_PERIOD_MS, keepListMembers, listPeriod } from './connector-list';

export type SyncStates = Readonly<Record<string, SyncStatus>>;

export interface ConnectorListState {
  list: ConnectorState[] | null;
  /** Why the last list request failed; null after a success. */
  loadError: string | null;
  syncStates: SyncStates;
  refreshConnectors(): Promise<void>;
  /** Asks for the list again at once, showing it loading meanwhile. */
  retryLoad(): void;
  refreshSyncStates(): void;
  /** Installs a list the caller already fetched (the connect flow's checks). */
  installList(list: readonly ConnectorState[]): void;
}

export function useConnectorList(): ConnectorListState {
  const list = useAppStore((s) => s.cachedConnectors);
  const [syncStates, setSyncStates] = useState<SyncStates>({});
  const [loadError, setLoadError] = useState<string | null>(null);
  const mounted = useRef(true);
  const listRef = useRef(list);
  listRef.current = list;
  // Answers are numbered; one older than an answer already installed changes nothing.
  const issued = useRef(0);
  const installed = useRef(0);
  const syncIssued = useRef<Record<string, number>>({});

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const installList = useCallback((next: readonly ConnectorState[]) => {
    installed.current = ++issued.current;
    useAppStore.getState().setCachedConnectors(keepListMembers(next));
  }, []);

  const refreshConnectors = useCallback(async () => {
    const ticket = ++issued.current;
    try {
      const next = await listConnectors();
      if (!mounted.current || ticket < installed.current) return;
      installed.current = ticket;
      useAppStore.getState().setCachedConnectors(keepListMembers(next));
      setLoadError(null);
    } catch (error) {
      // The last list stays; without one the tab says why it has none.
      if (mounted.current) setLoadError(messageOf(error) || 'The sources could not be loaded');
    }
  }, []);

  const retryLoad = useCallback(() => {
    setLoadError(null);
    void refreshConnectors();
  }, [refreshConnectors]);

  const refreshSyncStates = useCallback(() => {
    for (const entry of listRef.current ?? []) {
      if (!entry.connected) continue;
      const id = entry.connector_id;
      const ticket = (syncIssued.current[id] ?? 0) + 1;
      syncIssued.current[id] = ticket;
      getSyncStatus(id).then(
        (status) => {
          if (!mounted.current || syncIssued.current[id] !== ticket) return;
          setSyncStates((states) => ({ ...states, [id]: status }));
        },
        () => undefined, // the connector keeps its previous status
      );
    }
  }, []);

  // The period is fixed at mount: the list cached from an earlier visit decides it.
  const [period] = useState(() => listPeriod(useAppStore.getState().cachedConnectors));
  useEffect(() => {
    let running = false;
    const tick = (): void => {
      if (running) return; // no new round while the last one waits on a slow server
      running = true;
      void refreshConnectors().finally(() => {
        running = false;
      });
    };
    tick();
    const timer = setInterval(tick, period);
    return () => clearInterval(timer);
  }, [period, refreshConnectors]);

  const hasConnected = list?.some((entry) => entry.connected) ?? false;
  useEffect(() => {
    if (!hasConnected) return undefined;
    refreshSyncStates();
    const timer = setInterval(refreshSyncStates, SYNC_PERIOD_MS);
    return () => clearInterval(timer);
  }, [list, hasConnected, refreshSyncStates]);

  return { list, loadError, syncStates, refreshConnectors, retryLoad, refreshSyncStates, installList };
}
