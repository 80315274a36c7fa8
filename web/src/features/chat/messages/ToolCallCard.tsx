// One tool call of a chat reply: a closed summary line that opens into its
// arguments and result.
import { useState } from 'react';
import { ChevronDown, ChevronRight, CircleCheck, CircleX, LoaderCircle } from 'lucide-react';
import { formatDuration } from '../shared/format';
import { prettyArguments, summarizeToolArguments, toolText } from './tool-arguments';
import type { ToolCallEntry } from '../streams/tool-calls';

const MONO = 'ui-monospace, SFMono-Regular, "SF Mono", Menlo, Consolas, monospace';

function StatusIcon({ status }: { status: ToolCallEntry['status'] }) {
  if (status === 'running')
    return <LoaderCircle size={11} className="animate-spin text-[var(--color-accent)]" aria-label="running" />;
  if (status === 'success')
    return <CircleCheck size={11} className="text-[var(--color-success)]" aria-label="success" />;
  return <CircleX size={11} className="text-[var(--color-error)]" aria-label="error" />;
}

const label = 'text-[9.5px] uppercase tracking-[0.05em] text-[var(--color-text-tertiary)]';

export function ToolCallCard({ call }: { call: ToolCallEntry }) {
  const [open, setOpen] = useState(false);
  // Stored calls may hold any JSON value here; React cannot draw an object.
  const args = toolText(call.arguments);
  const result = toolText(call.result);
  return (
    <div
      className="tool-call-card rounded-md border border-[var(--color-border-subtle,var(--color-border))] bg-[var(--color-bg-tertiary,var(--color-bg-secondary))] text-xs"
      style={{ fontFamily: MONO }}
    >
      <button
        type="button"
        className="flex w-full items-center gap-1.5 px-2.5 py-1.5 text-left"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        {open ? (
          <ChevronDown size={11} className="text-[var(--color-text-tertiary)]" />
        ) : (
          <ChevronRight size={11} className="text-[var(--color-text-tertiary)]" />
        )}
        <StatusIcon status={call.status} />
        <span className="font-medium">{call.tool}</span>
        {!open && (
          <span className="min-w-0 flex-1 truncate text-[10.5px] text-[var(--color-text-tertiary)]">
            {summarizeToolArguments(args)}
          </span>
        )}
        {open && <span className="flex-1" />}
        {call.latency !== undefined && call.latency !== null && (
          <span className="text-[10px] text-[var(--color-text-tertiary)]">{formatDuration(call.latency)}</span>
        )}
      </button>
      {open && (
        <div className="border-t border-[var(--color-border-subtle,var(--color-border))] px-2.5 py-2">
          {args !== '' && (
            <>
              <div className={label}>args</div>
              <pre className="max-h-[120px] overflow-auto whitespace-pre-wrap break-all rounded bg-[var(--color-code-bg,rgb(0_0_0/0.2))] p-2 text-[11px] leading-[1.4]">
                {prettyArguments(args)}
              </pre>
            </>
          )}
          {result !== '' && (
            <>
              <div className={`${label} mt-2`}>result</div>
              <pre className="max-h-[180px] overflow-auto whitespace-pre-wrap break-words rounded bg-[var(--color-code-bg,rgb(0_0_0/0.2))] p-2 text-[11px] leading-[1.4]">
                {result}
              </pre>
            </>
          )}
        </div>
      )}
    </div>
  );
}
