// What the energy card makes of the server's telemetry answers.
import { messageOf, UnreadableAnswerError } from '../../lib/api';
import type { EnergySample, EnergyTelemetry, SavingsSummary, TelemetryStats } from '../../lib/records';
import { formatCount } from '../chat/page/cloud-prices';

/** A missing or non-numeric figure counts as 0. */
export function figure(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

export type ThermalLabel = 'Cool' | 'Warm' | 'Hot';

/** From the average power alone; the temperatures play no part. */
export function thermalLabel(avgPowerW: unknown): ThermalLabel {
  const watts = figure(avgPowerW);
  if (watts < 50) return 'Cool';
  if (watts < 150) return 'Warm';
  return 'Hot';
}

export interface ChartPoint {
  /** Local time of day of the sample. */
  time: string;
  /** Watts, one decimal. */
  power: number;
}

// What toLocaleTimeString('en-US') gives, with one formatter for every
// point: building a formatter per call costs far more than the formatting.
const TIME_OF_DAY = new Intl.DateTimeFormat('en-US', { hour: 'numeric', minute: 'numeric', second: 'numeric' });

export function chartPoint(sample: EnergySample): ChartPoint {
  const date = new Date(sample.timestamp);
  return {
    time: Number.isNaN(date.getTime()) ? 'Invalid Date' : TIME_OF_DAY.format(date),
    power: Math.round(figure(sample.power_w) * 10) / 10,
  };
}

function samePoints(a: readonly ChartPoint[], b: readonly ChartPoint[]): boolean {
  return a.length === b.length && a.every((point, i) => point.time === b[i]?.time && point.power === b[i]?.power);
}

export interface EnergyView {
  energy?: EnergyTelemetry;
  counts?: TelemetryStats;
  points: ChartPoint[];
  error?: string;
  /** Why the latest energy request failed; cleared by the next answer. */
  failure?: string;
}

export const EMPTY_ENERGY_VIEW: EnergyView = { points: [] };

/** What the card says when the energy request failed. */
export function energyFailureText(error: unknown): string {
  // The parser's words ("Unexpected token '<'…") tell the user nothing.
  const reason = error instanceof UnreadableAnswerError ? 'the answer is not JSON' : messageOf(error);
  return `Cannot load energy telemetry (${reason})`;
}

/**
 * One poll round's outcome; a request that failed brings nothing and leaves
 * what is shown, but its failure is told. Samples replace the chart when they
 * come as a list.
 */
export function applyEnergyRound(
  view: EnergyView,
  energy: EnergyTelemetry | undefined,
  counts: TelemetryStats | undefined,
  energyFailure?: string,
): EnergyView {
  let next = counts ? { ...view, counts } : view;
  if (energyFailure !== undefined && energyFailure !== view.failure) next = { ...next, failure: energyFailure };
  if (energy) {
    if (next.failure !== undefined) next = { ...next, failure: undefined };
    const samples: unknown = (energy as { samples?: unknown }).samples;
    if (samples === undefined || samples === null) {
      next = { ...next, energy, error: undefined };
    } else if (Array.isArray(samples)) {
      const points = (samples as EnergySample[]).map(chartPoint);
      // The same points keep the held list, so the chart is not drawn again.
      next = { ...next, energy, points: samePoints(points, view.points) ? view.points : points, error: undefined };
    } else {
      next = { ...next, error: 'Cannot connect to server' };
    }
  }
  return next;
}

export interface TileFigures {
  totalEnergy: string;
  energyPerToken: string;
  avgPower: string;
  totalRequests: string;
  thermal: ThermalLabel;
  tokensProcessed: string;
}

/** The savings totals win over the telemetry counts; only a missing value falls through. */
export function tileFigures(
  energy: EnergyTelemetry,
  counts: TelemetryStats | undefined,
  savings: Partial<SavingsSummary> | null | undefined,
): TileFigures {
  const requests = savings?.total_calls ?? counts?.total_requests ?? 0;
  const tokens = savings?.total_tokens ?? counts?.total_tokens ?? 0;
  return {
    totalEnergy: (figure(energy.total_energy_j) / 1000).toFixed(1),
    energyPerToken: figure(energy.energy_per_token_j).toFixed(3),
    avgPower: figure(energy.avg_power_w).toFixed(1),
    totalRequests: String(requests),
    thermal: thermalLabel(energy.avg_power_w),
    tokensProcessed: formatCount(figure(tokens)),
  };
}
