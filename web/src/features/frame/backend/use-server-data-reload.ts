import { createContext, useCallback, useContext, useRef, useState } from 'react';
import { shouldReloadServerData } from './server-data-reload';

export type HealthReporter = (health: boolean) => void;

/** Lets the frame's health poll tell the application root about the server's health. */
export const HealthReportContext = createContext<HealthReporter>(() => {});

export function useHealthReporter(): HealthReporter {
  return useContext(HealthReportContext);
}

export interface ServerDataReload {
  /** Changes whenever models and server information should be fetched again. */
  reloadToken: number;
  reportHealth: HealthReporter;
  /** Loaders call this with the outcome of each fetch. */
  reportLoad: (ok: boolean) => void;
}

export function useServerDataReload(): ServerDataReload {
  const lastHealth = useRef<boolean | null>(null);
  const lastLoadFailed = useRef(false);
  const [reloadToken, setReloadToken] = useState(0);

  const reportHealth = useCallback((health: boolean) => {
    const previous = lastHealth.current;
    lastHealth.current = health;
    if (shouldReloadServerData(previous, health, lastLoadFailed.current)) {
      lastLoadFailed.current = false;
      setReloadToken((token) => token + 1);
    }
  }, []);

  const reportLoad = useCallback((ok: boolean) => {
    if (!ok) lastLoadFailed.current = true;
  }, []);

  return { reloadToken, reportHealth, reportLoad };
}
