import { useEffect, useRef, useState } from 'react';
import { Bell, Check } from 'lucide-react';
import { ApprovalItem } from './ApprovalItem';
import { useApprovals } from './use-approvals';

function badgeText(count: number): string {
  return count > 99 ? '99+' : String(count);
}

/** The bell at the top right with the panel of agent actions waiting for a decision. */
export function ApprovalsBell() {
  const { approvals, remove } = useApprovals();
  const [open, setOpen] = useState(false);
  const container = useRef<HTMLDivElement>(null);
  const count = approvals.length;

  useEffect(() => {
    if (!open) return;
    const onMouseDown = (event: MouseEvent) => {
      if (container.current && !container.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', onMouseDown);
    return () => document.removeEventListener('mousedown', onMouseDown);
  }, [open]);

  return (
    <div ref={container} className="fixed right-3 top-3 z-50">
      <button
        type="button"
        title="Agent approvals"
        aria-label="Agent approvals"
        onClick={() => setOpen((v) => !v)}
        className="relative flex h-8 w-8 items-center justify-center rounded-md"
        style={{
          color: 'var(--color-text-secondary)',
          background: count > 0 ? 'color-mix(in srgb, var(--color-error) 12%, transparent)' : 'transparent',
        }}
      >
        <Bell size={17} />
        {count > 0 && (
          <span
            className="absolute -right-1 -top-1 min-w-4 rounded-full px-1 text-[10px] font-semibold leading-4 text-white"
            style={{ background: 'var(--color-error)' }}
          >
            {badgeText(count)}
          </span>
        )}
      </button>
      {open && (
        <div
          className="absolute right-0 top-10 flex max-h-[500px] w-[340px] flex-col overflow-hidden rounded-lg border shadow-lg"
          style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)' }}
        >
          <div className="flex items-center justify-between border-b px-3 py-2" style={{ borderColor: 'var(--color-border)' }}>
            <span className="text-sm font-semibold" style={{ color: 'var(--color-text)' }}>
              Agent Approvals
            </span>
            {count > 0 && (
              <span className="text-xs" style={{ color: 'var(--color-text-secondary)' }}>
                {count} pending
              </span>
            )}
          </div>
          {count === 0 ? (
            <div className="flex flex-col items-center gap-2 px-3 py-8 text-sm" style={{ color: 'var(--color-text-tertiary)' }}>
              <Check size={20} />
              No pending approvals
            </div>
          ) : (
            <ul className="overflow-y-auto">
              {approvals.map((request) => (
                <ApprovalItem key={request.id} request={request} onDecided={remove} />
              ))}
            </ul>
          )}
        </div>
      )}
    </div>
  );
}
