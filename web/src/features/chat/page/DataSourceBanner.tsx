// Invites a user without connected sources to connect some; asked once per showing.
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { Database, X } from 'lucide-react';
import { listConnectors } from '../../../lib/connectors';

export function DataSourceBanner() {
  const navigate = useNavigate();
  const [connected, setConnected] = useState<boolean | undefined>(undefined);
  const [dismissed, setDismissed] = useState(false);
  useEffect(() => {
    let live = true;
    listConnectors()
      .then((list) => {
        if (live) setConnected(list.some((c) => c.connected));
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);
  if (connected !== false || dismissed) return null;
  return (
    <div
      className="mx-4 mt-2 flex items-center gap-3 rounded-lg border border-[var(--color-border)] bg-[var(--color-accent-subtle)] px-3 py-2 text-[0.875rem]"
      data-testid="data-source-banner"
    >
      <Database size={16} className="shrink-0 text-[var(--color-accent)]" />
      <span className="flex-1 text-[var(--color-text-secondary)]">
        Connect your data sources (Gmail, iMessage, Slack, etc.) to get personalized answers.
      </span>
      <button
        type="button"
        className="rounded-md bg-[var(--color-accent)] px-3 py-1 text-xs font-medium text-[var(--color-on-accent)]"
        onClick={() => navigate('/data-sources')}
      >
        Connect
      </button>
      <button
        type="button"
        aria-label="Dismiss"
        className="text-[var(--color-text-tertiary)]"
        onClick={() => setDismissed(true)}
      >
        <X size={14} />
      </button>
    </div>
  );
}
