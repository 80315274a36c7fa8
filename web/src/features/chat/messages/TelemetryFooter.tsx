// A reply's engine, speed and token counts: one line that opens into details.
import { useState } from 'react';
import { ChevronDown, ChevronUp } from 'lucide-react';
import type { ReplyTelemetry, ReplyUsage } from '../streams/reply-telemetry';
import { telemetryFooter } from './telemetry-rows';

interface TelemetryFooterProps {
  usage?: ReplyUsage;
  telemetry?: ReplyTelemetry;
  research?: boolean;
}

export function TelemetryFooter({ usage, telemetry, research = false }: TelemetryFooterProps) {
  const [expanded, setExpanded] = useState(false);
  const content = telemetryFooter(usage, telemetry, research);
  if (!content) return null;
  const hasRows = content.rows.length > 0;
  const line = (
    <>
      <span className="h-1 w-1 rounded-full bg-[var(--color-accent)]" />
      <span className="text-[11px] text-[var(--color-text-tertiary)]" style={{ fontFamily: 'system-ui, sans-serif' }}>
        {content.summary}
      </span>
      {hasRows && (expanded ? <ChevronUp size={10} /> : <ChevronDown size={10} />)}
    </>
  );
  return (
    <div
      className="mt-1.5 border-t border-[var(--color-border-subtle,var(--color-border))] pt-1.5"
      data-testid="telemetry-footer"
    >
      {hasRows ? (
        <button
          type="button"
          className="flex w-full items-center gap-1.5 text-left"
          aria-expanded={expanded}
          onClick={() => setExpanded(!expanded)}
        >
          {line}
        </button>
      ) : (
        <div className="flex w-full items-center gap-1.5">{line}</div>
      )}
      {expanded && hasRows && (
        <div className="mt-1.5 grid grid-cols-[auto_1fr] gap-x-4 rounded bg-black/15 p-2 font-mono text-[11px]">
          {content.rows.map(([label, value]) => (
            <div key={label} className="contents">
              <span className="text-[var(--color-text-tertiary)]">{label}</span>
              <span className="text-[var(--color-text-secondary)]">{value}</span>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
