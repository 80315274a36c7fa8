// The pieces of the trace debugger: a list entry, a step row and its badge.
import { useState } from 'react';
import { ChevronDown, ChevronRight, Clock } from 'lucide-react';
import type { TraceRecord, TraceStep } from '../../lib/records';
import { figure } from './energy-figures';
import { stepDataLines, stepTypeColor } from './step-colors';

function timeOfDay(value: unknown): string {
  return new Date(value as string).toLocaleTimeString('en-US');
}

function steps(trace: TraceRecord): TraceStep[] {
  return Array.isArray(trace.steps) ? trace.steps : [];
}

interface TraceListItemProps {
  trace: TraceRecord;
  active: boolean;
  onClick: () => void;
}

export function TraceListItem({ trace, active, onClick }: TraceListItemProps) {
  const list = steps(trace);
  const totalMs = list.reduce((sum, step) => sum + figure(step.duration_ms), 0);
  return (
    <button
      type="button"
      onClick={onClick}
      aria-pressed={active}
      className={`w-full rounded-md border px-3 py-2 text-left ${
        active
          ? 'border-[var(--color-border)] bg-[var(--color-bg-tertiary)]'
          : 'border-transparent hover:bg-[var(--color-bg-secondary)]'
      }`}
    >
      <div className="truncate text-sm" style={{ color: 'var(--color-text)' }}>
        {trace.query || 'Untitled query'}
      </div>
      <div className="mt-0.5 flex gap-1.5 text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
        <span>{list.length} steps</span>
        <span>·</span>
        <span>{Math.round(totalMs)}ms</span>
        <span>·</span>
        <span>{timeOfDay(trace.created_at)}</span>
      </div>
    </button>
  );
}

export function StepTypeBadge({ type }: { type: string }) {
  const color = stepTypeColor(type);
  return (
    <span
      className="inline-flex items-center gap-1.5 rounded-full px-2 py-0.5 text-xs font-medium"
      style={{ color, background: `color-mix(in srgb, ${color} 15%, transparent)` }}
    >
      <span className="h-1.5 w-1.5 rounded-full" style={{ background: color }} />
      {type}
    </span>
  );
}

export function TraceStepRow({ step, index }: { step: TraceStep; index: number }) {
  const [open, setOpen] = useState(false);
  const lines = open ? stepDataLines(step.data) : [];
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
    <div className="rounded-md border" style={{ borderColor: 'var(--color-border)' }}>
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
        className="flex w-full items-center gap-2 px-3 py-2 text-left text-sm"
        style={{ color: 'var(--color-text)' }}
      >
        <Chevron size={14} style={{ color: 'var(--color-text-tertiary)' }} />
        <span className="hud-mono text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
          {index + 1}
        </span>
        <StepTypeBadge type={String(step.step_type)} />
        <span className="ml-auto flex items-center gap-1 text-xs" style={{ color: 'var(--color-text-secondary)' }}>
          <Clock size={12} />
          {Math.round(figure(step.duration_ms))}ms
        </span>
      </button>
      {lines.length > 0 && (
        <div className="border-t px-3 py-2 text-xs" style={{ borderColor: 'var(--color-border)' }}>
          {lines.map(([name, text]) => (
            <div key={name} className="flex gap-2">
              <span className="min-w-[80px] shrink-0 font-mono" style={{ color: 'var(--color-text-tertiary)' }}>
                {name}
              </span>
              <span className="truncate" style={{ color: 'var(--color-text-secondary)' }}>
                {text}
              </span>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
