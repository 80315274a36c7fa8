// Texts of the Deep Research search trace.
import { formatShortDate } from '../shared/format';

export type TimeRange = string | { start?: string | null; end?: string | null } | null | undefined;

export function summarizeTraces(traces: ReadonlyArray<{ numHits?: number | null }>): string {
  const n = traces.length;
  let text = `${n} ${n === 1 ? 'search' : 'searches'}`;
  const hits = traces.reduce((sum, t) => sum + (typeof t.numHits === 'number' ? t.numHits : 0), 0);
  if (hits !== 0) text += ` · ${hits} ${hits === 1 ? 'result' : 'results'}`;
  return text;
}

export function formatTimeRange(range: TimeRange): string | undefined {
  if (range === undefined || range === null) return undefined;
  if (typeof range === 'string') {
    const trimmed = range.trim();
    return trimmed === '' ? undefined : trimmed;
  }
  if (typeof range !== 'object') return undefined;
  const start = formatShortDate(range.start);
  const end = formatShortDate(range.end);
  if (start && end) return start === end ? start : `${start} – ${end}`;
  if (start) return `after ${start}`;
  if (end) return `before ${end}`;
  return undefined;
}

export function resultCount(n: number): string {
  return `${n} ${n === 1 ? 'result' : 'results'}`;
}
