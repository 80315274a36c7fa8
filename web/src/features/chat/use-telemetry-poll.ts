// The system panel's device figures: both telemetry answers every 2 s while
// the panel is shown; a failed request keeps what was held.
import { useEffect, useState } from 'react';
import { resolveApiBase } from '../../lib/api';
import type { EnergyTelemetry, TelemetryStats } from '../../lib/records';

export const TELEMETRY_POLL_MS = 2000;

async function readJson<T>(path: string): Promise<T | undefined> {
  try {
    const response = await fetch(`${resolveApiBase()}${path}`);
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
    let live = true;
    const poll = () => {
      void readJson<EnergyTelemetry>('/v1/telemetry/energy').then((answer) => {
        if (live && answer) setEnergy(answer);
      });
      void readJson<TelemetryStats>('/v1/telemetry/stats').then((answer) => {
        if (live && answer) setStats(answer);
      });
    };
    poll();
    const timer = setInterval(poll, TELEMETRY_POLL_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, []);
  return { energy, stats };
}
