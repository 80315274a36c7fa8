// The search trace above a Deep Research answer: open while it searches,
// folded away once the answer's text arrives.
import { useEffect, useRef, useState } from 'react';
import { ChevronDown, ChevronUp } from 'lucide-react';
import { summarizeTraces } from './research-summary';
import type { ResearchTraceEntry } from '../streams/research-state';
import { TraceStep } from './TraceStep';

interface ResearchTraceProps {
  traces: readonly ResearchTraceEntry[];
  live: boolean;
  hasContent: boolean;
}

function PulsingNote({ text }: { text: string }) {
  return (
    <div className="flex gap-3">
      <span className="mt-1.5 h-2 w-2 shrink-0 rounded-full bg-[var(--color-accent)] ring-4 ring-[var(--color-accent-subtle)]" />
      <span className="animate-pulse text-xs text-[var(--color-text-tertiary)]">{text}…</span>
    </div>
  );
}

export function ResearchTrace({ traces, live, hasContent }: ResearchTraceProps) {
  // A message that already has text starts folded; a live one folds once its text begins.
  const [expanded, setExpanded] = useState(!hasContent);
  const collapsedOnce = useRef(hasContent);
  useEffect(() => {
    if (hasContent && !collapsedOnce.current) {
      collapsedOnce.current = true;
      setExpanded(false);
    }
  }, [hasContent]);

  const analyzing = live && traces.length === 0 && !hasContent;
  const synthesizing = live && traces.length > 0 && traces.every((t) => t.status === 'complete') && !hasContent;
  if (traces.length === 0)
    return analyzing ? (
      <div className="mb-3">
        <PulsingNote text="Analyzing query" />
      </div>
    ) : null;

  return (
    <div className="mb-3" data-testid="research-trace">
      <button
        type="button"
        className="flex items-center gap-1 text-xs text-[var(--color-text-secondary)]"
        title={expanded ? 'Collapse search trace' : 'Expand search trace'}
        onClick={() => setExpanded(!expanded)}
      >
        {summarizeTraces(traces)}
        {expanded ? <ChevronUp size={12} /> : <ChevronDown size={12} />}
      </button>
      {expanded && (
        <div className="relative mt-2 flex flex-col gap-3 pl-1">
          <div className="absolute bottom-1 left-[7px] top-1 w-px bg-[var(--color-border)]" />
          {traces.map((trace, i) => (
            <TraceStep key={trace.id} number={i + 1} trace={trace} live={live} />
          ))}
          {synthesizing && <PulsingNote text="Synthesizing findings" />}
        </div>
      )}
    </div>
  );
}
