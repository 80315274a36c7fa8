// The energy card's data: energy telemetry and the telemetry counts, asked
// together at once and every 5 s while the dashboard is shown.
import { useState } from 'react';
import { getEnergy, getTelemetryStats } from '../../lib/api';
import { usePoll } from '../../lib/use-poll';
import { applyEnergyRound, EMPTY_ENERGY_VIEW, energyFailureText, type EnergyView } from './energy-figures';

export const ENERGY_POLL_MS = 5000;

export function useEnergyPoll(): EnergyView {
  const [view, setView] = useState<EnergyView>(EMPTY_ENERGY_VIEW);
  usePoll(ENERGY_POLL_MS, async (isCurrent) => {
    // Either request may fail alone; a failed one brings nothing. Only the
    // energy request's failure is told: the card stands on its answer.
    let failure: string | undefined;
    const [energy, counts] = await Promise.all([
      getEnergy().catch((error: unknown) => {
        failure = energyFailureText(error);
        return undefined;
      }),
      getTelemetryStats().catch(() => undefined),
    ]);
    if (isCurrent()) setView((held) => applyEnergyRound(held, energy, counts, failure));
  });
  return view;
}
