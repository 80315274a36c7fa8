// The energy card's data: energy telemetry and the telemetry counts, asked
// together at once and every 5 s while the dashboard is shown.
import { useState } from 'react';
import { getEnergy, getTelemetryStats } from '../../lib/api';
import { usePoll } from '../../lib/use-poll';
import { applyEnergyRound, EMPTY_ENERGY_VIEW, type EnergyView } from './energy-figures';

export const ENERGY_POLL_MS = 5000;

export function useEnergyPoll(): EnergyView {
  const [view, setView] = useState<EnergyView>(EMPTY_ENERGY_VIEW);
  usePoll(ENERGY_POLL_MS, async (isCurrent) => {
    // Either request may fail alone; a failed one brings nothing.
    const [energy, counts] = await Promise.all([
      getEnergy().catch(() => undefined),
      getTelemetryStats().catch(() => undefined),
    ]);
    if (isCurrent()) setView((held) => applyEnergyRound(held, energy, counts));
  });
  return view;
}
