// The system panel's device figures: both telemetry answers every 2 s while
// the panel is shown; a failed request keeps what was held. A round still
// waiting on a slow server is not stacked with another, and hiding the panel
// cancels what is still open.
import { useEffect, useState } from 'react';
import { resolveApiBase, serverFetch } from '../../../lib/api';
import type { EnergyTelemetry, TelemetryStats } from '../../../lib/records';

export const TELEMETRY_POLL_MS = 2000;

async function readJson<T>(path: string, signal: AbortSignal): Promise<T | undefined> {
  try {
    const response = await serverFetch(`${resolveApiBase()}${path}`, { signal });
    if (!response.ok) return undefined;
    return (await response.json()) as T;
  } catch {
    return undefined;
  }
}

export interface PanelTelemetry {
  energy?: EnergyTelemetry;
  stats?: TelemetryStats;
}

export function useTelemetryPoll(): PanelTelemetry {
  const [energy, setEnergy] = useState<EnergyTelemetry | undefined>(undefined);
  const [stats, setStats] = useState<TelemetryStats | undefined>(undefined);
  useEffect(() => {
    const cancel = new AbortController();
    let waiting = false;
    const poll = () => {
      if (waiting) return;
      waiting = true;
      void Promise.all([
        readJson<EnergyTelemetry>('/v1/telemetry/energy', cancel.signal).then((answer) => {
          if (!cancel.signal.aborted && answer) setEnergy(answer);
        }),
        readJson<TelemetryStats>('/v1/telemetry/stats', cancel.signal).then((answer) => {
          if (!cancel.signal.aborted && answer) setStats(answer);
        }),
      ]).then(() => {
        waiting = false;
      });
    };
    poll();
    const timer = setInterval(poll, TELEMETRY_POLL_MS);
    return () => {
      cancel.abort();
      clearInterval(timer);
    };
  }, []);
  return { energy, stats };
}
