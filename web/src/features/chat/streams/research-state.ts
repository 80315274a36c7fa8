// The Deep Research reply's search trace and its numbered sources.

import type { ResearchSource, ResearchTrace } from '../../../store/types';

export type ResearchTraceEntry = ResearchTrace;
export type ResearchSourceEntry = ResearchSource;

function asRecord(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : {};
}

export function traceFromSearchCall(id: string, event: Record<string, unknown>): ResearchTraceEntry {
  const args = asRecord(event.arguments);
  const trace: ResearchTraceEntry = { id, query: typeof args.query === 'string' ? args.query : '', status: 'pending' };
  if (args.person !== undefined && args.person !== null) trace.person = String(args.person);
  if (args.time_range !== undefined && args.time_range !== null)
    trace.timeRange = args.time_range as ResearchTraceEntry['timeRange'];
  return trace;
}

/** Completes the most recently added trace that is still pending; returns a new list. */
export function completeLatestPending(
  traces: readonly ResearchTraceEntry[],
  event: Record<string, unknown>,
): ResearchTraceEntry[] {
  const next = [...traces];
  for (let i = next.length - 1; i >= 0; i--) {
    const trace = next[i];
    if (trace?.status !== 'pending') continue;
    // No count given is shown as none, not as "0 results".
    const hits = event.num_hits === undefined || event.num_hits === null ? NaN : Number(event.num_hits);
    next[i] = {
      ...trace,
      status: 'complete',
      ...(Number.isFinite(hits) ? { numHits: hits } : {}),
      topTitles: Array.isArray(event.top_titles) ? event.top_titles.map(String) : [],
    };
    break;
  }
  return next;
}

/** Adds sources with a numeric `ref` not yet held; the first one received for a ref wins. */
export function addSources(held: Map<number, ResearchSourceEntry>, sources: unknown): void {
  if (!Array.isArray(sources)) return;
  for (const source of sources) {
    if (source === null || typeof source !== 'object') continue;
    const ref = (source as { ref?: unknown }).ref;
    if (typeof ref !== 'number' || held.has(ref)) continue;
    held.set(ref, source as ResearchSourceEntry);
  }
}

export function sortedSources(held: ReadonlyMap<number, ResearchSourceEntry>): ResearchSourceEntry[] {
  return [...held.values()].sort((a, b) => a.ref - b.ref);
}
