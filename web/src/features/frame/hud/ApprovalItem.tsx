import { useState } from 'react';
import { Clock } from 'lucide-react';
import { approveAction, denyAction } from '../../../lib/api';
import { approvalTierStyle, type ApprovalRequest } from './approval-tiers';
import { approvalAge } from '../sidebar/relative-time';

interface ApprovalItemProps {
  request: ApprovalRequest;
  onDecided: (id: string) => void;
}

/** One pending request with its details and the two decisions. */
export function ApprovalItem({ request, onDecided }: ApprovalItemProps) {
  const [busy, setBusy] = useState(false);
  const [showDetails, setShowDetails] = useState(false);
  const tier = approvalTierStyle(request.tier);
  const hasPayload = request.payload !== null && typeof request.payload === 'object' && Object.keys(request.payload).length > 0;

  const decide = (action: (id: string) => Promise<unknown>) => {
    setBusy(true);
    action(request.id).then(
      () => onDecided(request.id),
      () => setBusy(false),
    );
  };

  return (
    <li className="flex flex-col gap-1.5 border-b px-3 py-2.5 text-xs" style={{ borderColor: 'var(--color-border-subtle)' }}>
      <div className="flex items-center gap-2">
        <span className="font-mono" style={{ color: 'var(--color-accent)' }}>
          {request.action_type}
        </span>
        <span className="rounded px-1.5 py-0.5 text-[10px] font-medium" style={{ color: tier.color, background: tier.background }}>
          {tier.label}
        </span>
        <span className="ml-auto inline-flex items-center gap-1" style={{ color: 'var(--color-text-tertiary)' }}>
          <Clock size={11} />
          {approvalAge(request.created_at)}
        </span>
      </div>
      <p style={{ color: 'var(--color-text)' }}>{request.description}</p>
      {hasPayload && (
        <>
          <button
            type="button"
            className="self-start underline underline-offset-2"
            style={{ color: 'var(--color-text-secondary)' }}
            onClick={() => setShowDetails((v) => !v)}
          >
            {showDetails ? 'Hide details' : 'View details'}
          </button>
          {showDetails && (
            <pre className="max-h-40 overflow-auto rounded p-2 font-mono text-[11px]" style={{ background: 'var(--color-code-bg)' }}>
              {JSON.stringify(request.payload, null, 2)}
            </pre>
          )}
        </>
      )}
      <div className="flex gap-2">
        <button
          type="button"
          disabled={busy}
          onClick={() => decide(approveAction)}
          className="rounded px-2.5 py-1 font-medium disabled:opacity-50"
          style={{ background: 'var(--color-success)', color: 'var(--color-on-accent)' }}
        >
          Approve
        </button>
        <button
          type="button"
          disabled={busy}
          onClick={() => decide(denyAction)}
          className="rounded border px-2.5 py-1 font-medium disabled:opacity-50"
          style={{ borderColor: 'var(--color-border)', color: 'var(--color-error)' }}
        >
          Deny
        </button>
      </div>
    </li>
  );
}
