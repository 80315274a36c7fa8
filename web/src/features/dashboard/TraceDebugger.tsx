// Up to 50 request traces; one selected shows its steps.
import { useState } from 'react';
import { GitBranch } from 'lucide-react';
import { CardPlaceholder, CardTitle } from './DashboardCard';
import { TraceListItem, TraceStepRow } from './TraceParts';
import { useTraceList } from './use-trace-list';

export function TraceDebugger() {
  const { traces, error } = useTraceList();
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const selected = selectedId === null ? undefined : traces.find((trace) => trace.id === selectedId);

  let body;
  if (error !== undefined) {
    body = <CardPlaceholder text={error} />;
  } else if (traces.length === 0) {
    body = <CardPlaceholder text="No traces yet. Start making queries to see them here." />;
  } else {
    body = (
      <div className="flex h-80 overflow-hidden rounded-md border" style={{ borderColor: 'var(--color-border)' }}>
        <div className="w-1/3 space-y-1 overflow-y-auto border-r p-2" style={{ borderColor: 'var(--color-border)' }}>
          {traces.map((trace) => (
            <TraceListItem
              key={trace.id}
              trace={trace}
              active={trace.id === selectedId}
              onClick={() => setSelectedId(trace.id)}
            />
          ))}
        </div>
        <div className="flex-1 overflow-y-auto p-3">
          {selected ? (
            <div className="space-y-2">
              <h4 className="mb-2 text-sm font-semibold" style={{ color: 'var(--color-text)' }}>
                {selected.query}
              </h4>
              {(Array.isArray(selected.steps) ? selected.steps : []).map((step, index) => (
                <TraceStepRow key={`${selected.id}:${index}`} step={step} index={index} />
              ))}
            </div>
          ) : (
            <div className="flex h-full items-center justify-center text-sm" style={{ color: 'var(--color-text-tertiary)' }}>
              Select a trace to view details
            </div>
          )}
        </div>
      </div>
    );
  }

  return (
    <section className="hud-panel p-4" data-testid="trace-debugger">
      <CardTitle icon={GitBranch} title="Trace Debugger" />
      {body}
    </section>
  );
}
