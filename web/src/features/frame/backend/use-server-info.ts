import { useEffect } from 'react';
import { getServerInfo } from '../../../lib/api';
import { useAppStore } from '../../../store';

/** Fetches the server's own description at start and again whenever `reloadToken` changes. */
export function useServerInfo(reloadToken: number, reportLoad: (ok: boolean) => void): void {
  useEffect(() => {
    let alive = true;
    getServerInfo().then(
      (info) => {
        if (!alive) return;
        useAppStore.getState().setServerInfo(info);
        reportLoad(true);
      },
      (error: unknown) => {
        if (!alive) return;
        console.error('[App] Failed to fetch server info', error);
        reportLoad(false);
      },
    );
    return () => {
      alive = false;
    };
  }, [reloadToken, reportLoad]);
}
