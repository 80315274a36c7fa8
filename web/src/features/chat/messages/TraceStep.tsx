// One search of a Deep Research trace.
import { formatTimeRange, resultCount } from './research-summary';
import type { ResearchTraceEntry } from '../streams/research-state';

interface TraceStepProps {
  number: number;
  trace: ResearchTraceEntry;
  live: boolean;
}

export function TraceStep({ number, trace, live }: TraceStepProps) {
  const active = live && trace.status === 'pending';
  const range = formatTimeRange(trace.timeRange);
  const details = [trace.person ? `person: ${trace.person}` : undefined, range ? `time: ${range}` : undefined].filter(
    Boolean,
  );
  const titles = (trace.topTitles ?? []).slice(0, 2);
  return (
    <div className="relative flex gap-3" data-testid="trace-step">
      <span
        className={`mt-1.5 h-2 w-2 shrink-0 rounded-full transition-all duration-200 ${
          active
            ? 'bg-[var(--color-accent)] ring-4 ring-[var(--color-accent-subtle)]'
            : 'bg-[var(--color-text-tertiary)] opacity-60'
        }`}
      />
      <div className="min-w-0 flex-1">
        <div
          className={`text-[10px] uppercase tracking-[0.08em] ${active ? 'text-[var(--color-accent)]' : 'text-[var(--color-text-tertiary)]'}`}
        >
          Search {number}
        </div>
        <div className="text-sm" style={{ fontWeight: 450 }}>
          “{trace.query}”
        </div>
        {details.length > 0 && <div className="text-xs text-[var(--color-text-tertiary)]">{details.join(' · ')}</div>}
        {active ? (
          <div className="relative mt-1 h-px w-full overflow-hidden bg-[var(--color-border)]">
            <div className="research-shimmer absolute inset-y-0 w-1/4 bg-[var(--color-accent)]" />
          </div>
        ) : (
          trace.numHits !== undefined &&
          trace.numHits !== null && (
            <div className="text-xs text-[var(--color-text-tertiary)]">{resultCount(trace.numHits)}</div>
          )
        )}
        {titles.length > 0 && <div className="truncate text-xs opacity-75">{titles.join(' · ')}</div>}
      </div>
    </div>
  );
}
