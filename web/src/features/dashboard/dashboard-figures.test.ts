import { describe, expect, it } from 'vitest';
import type { EnergyTelemetry } from '../../lib/records';
import { UnreadableAnswerError } from '../../lib/api';
import { cloudComparisonRows } from './cost-figures';
import { applyEnergyRound, chartPoint, EMPTY_ENERGY_VIEW, energyFailureText, thermalLabel, tileFigures } from './energy-figures';
import { estimatedSize } from './storage-figures';

describe('thermal label', () => {
  it.each([
    [49.9, 'Cool'],
    [50, 'Warm'],
    [149.9, 'Warm'],
    [150, 'Hot'],
    [undefined, 'Cool'],
  ])('%s W -> %s', (watts, label) => {
    expect(thermalLabel(watts)).toBe(label);
  });
});

describe('storage size estimate', () => {
  it.each([
    [100, 1000, '15.0 MB'],
    [0, 0, '0.0 MB'],
    [24, 57, '1.8 MB'],
    [1, 4, '0.1 MB'],
  ])('%i memories and %i traces -> %s', (total_memories, total_traces, text) => {
    expect(estimatedSize({ total_memories, total_traces })).toBe(text);
  });
});

describe('cost comparison', () => {
  it('prices the prompt and completion tokens per row and shows a saving only above the local cost', () => {
    const totals = { total_prompt_tokens: 1_000_000, total_completion_tokens: 200_000 };
    expect(cloudComparisonRows({ ...totals, local_cost: 0.5 })).toEqual([
      { name: 'GPT-5.3', cost: '$4.0000', saved: '$3.5000' },
      { name: 'Claude Opus 4.6', cost: '$10.0000', saved: '$9.5000' },
      { name: 'Gemini 3.1 Pro', cost: '$4.4000', saved: '$3.9000' },
    ]);
    expect(cloudComparisonRows({ ...totals, local_cost: 4 })[0]).toEqual({ name: 'GPT-5.3', cost: '$4.0000' });
  });
});

describe('energy card', () => {
  const energy = (samples: unknown) =>
    ({ avg_power_w: 12, total_energy_j: 2500, energy_per_token_j: 0.35, samples }) as unknown as EnergyTelemetry;
  const sample = (power_w: number) => ({ timestamp: 1_765_000_000_000, power_w });

  it('replaces the chart with a list of samples, keeps it without one, and flags samples that are no list', () => {
    const drawn = applyEnergyRound(EMPTY_ENERGY_VIEW, energy([sample(12.34), sample(15.06)]), undefined);
    expect(drawn.points.map((p) => p.power)).toEqual([12.3, 15.1]);
    expect(applyEnergyRound(drawn, energy(undefined), undefined).points).toBe(drawn.points);
    const broken = applyEnergyRound(drawn, energy('nope'), undefined);
    expect(broken.error).toBe('Cannot connect to server');
    expect(applyEnergyRound(broken, energy([]), undefined).error).toBeUndefined();
  });

  it.each([[1_765_000_000_000], [1_765_043_209_000], ['2025-06-01T14:03:09Z'], ['not a date']])(
    'shows the time of %s as the date functions do',
    (timestamp) => {
      expect(chartPoint({ timestamp, power_w: 1 }).time).toBe(new Date(timestamp).toLocaleTimeString('en-US'));
    },
  );

  it('keeps the held points when a poll brings the same samples, so the chart is not drawn again', () => {
    const drawn = applyEnergyRound(EMPTY_ENERGY_VIEW, energy([sample(12.34), sample(15.06)]), undefined);
    expect(applyEnergyRound(drawn, energy([sample(12.34), sample(15.06)]), undefined).points).toBe(drawn.points);
    expect(applyEnergyRound(drawn, energy([sample(12.34), sample(15.2)]), undefined).points.map((p) => p.power)).toEqual([12.3, 15.2]);
    expect(applyEnergyRound(drawn, energy([sample(12.34)]), undefined).points).toHaveLength(1);
  });

  it('keeps what it held when a request failed', () => {
    const held = applyEnergyRound(EMPTY_ENERGY_VIEW, energy([sample(1)]), { total_requests: 3, total_tokens: 9 });
    expect(applyEnergyRound(held, undefined, undefined)).toBe(held);
  });

  it('tells a failed energy request, keeps what it held, and forgets the failure at the next answer', () => {
    const failure = energyFailureText(new Error('Failed: 500'));
    expect(failure).toBe('Cannot load energy telemetry (Failed: 500)');
    const never = applyEnergyRound(EMPTY_ENERGY_VIEW, undefined, undefined, failure);
    expect(never.energy).toBeUndefined();
    expect(never.failure).toBe(failure);

    const held = applyEnergyRound(EMPTY_ENERGY_VIEW, energy([sample(1), sample(2)]), undefined);
    const stale = applyEnergyRound(held, undefined, undefined, failure);
    expect(stale).toMatchObject({ energy: held.energy, failure });
    expect(stale.points).toBe(held.points);
    expect(applyEnergyRound(stale, energy([sample(3)]), undefined).failure).toBeUndefined();
  });

  it.each([
    [new UnreadableAnswerError("Failed: the server's answer could not be read (HTTP 200)"), 'Cannot load energy telemetry (the answer is not JSON)'],
    [new TypeError('Failed to fetch'), 'Cannot load energy telemetry (Failed to fetch)'],
  ])('words the failure %s plainly', (error, text) => {
    expect(energyFailureText(error)).toBe(text);
  });

  it('takes the savings totals over the counts, a 0 included', () => {
    const counts = { total_requests: 40, total_tokens: 1_234_567 };
    expect(tileFigures(energy([]), counts, { total_calls: 0, total_tokens: 999 })).toMatchObject({
      totalRequests: '0',
      tokensProcessed: '999',
    });
    expect(tileFigures(energy([]), counts, null)).toMatchObject({ totalRequests: '40', tokensProcessed: '1.2M' });
    expect(tileFigures(energy([]), undefined, null)).toMatchObject({
      totalEnergy: '2.5',
      energyPerToken: '0.350',
      avgPower: '12.0',
      totalRequests: '0',
      tokensProcessed: '0',
    });
  });
});
