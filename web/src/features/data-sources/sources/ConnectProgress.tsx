// The running connect as the cards show it: on its own card the progress line
// with a Cancel; on the others why their Connect waits, with the same Cancel.
import { Loader2 } from 'lucide-react';
import { secondaryButtonClass, secondaryText } from '../classes';
import { findCatalogEntry } from './catalog';
import type { ConnectSourceState } from './use-connect-source';

const progressWidth = (text: string): string => (text.includes('Sync') ? '75%' : text.includes('Connected') ? '50%' : '25%');

export function ConnectProgress({ connect }: { connect: ConnectSourceState }) {
  return (
    <div data-testid="connect-progress">
      <div className={`flex items-center gap-2 text-xs ${secondaryText}`}>
        <Loader2 size={12} className="animate-spin" aria-hidden />
        <span className="min-w-0 flex-1">{connect.progress}</span>
        <button type="button" className={secondaryButtonClass} onClick={connect.cancel}>
          Cancel
        </button>
      </div>
      <div className="mt-1 h-[3px] overflow-hidden rounded bg-[var(--color-bg-tertiary)]">
        <div
          className="h-full bg-[var(--color-accent)] transition-[width] duration-500 ease-in-out"
          style={{ width: progressWidth(connect.progress) }}
        />
      </div>
    </div>
  );
}

/** Shown under a Connect that is disabled because another source is connecting. */
export function OtherConnectRunning({ connect }: { connect: ConnectSourceState }) {
  const id = connect.connectingId ?? '';
  const name = findCatalogEntry(id)?.display_name ?? id;
  return (
    <div className={`flex items-center gap-2 text-xs ${secondaryText}`} role="status">
      <span className="min-w-0 flex-1">Waiting for {name} to connect. One source connects at a time.</span>
      <button type="button" className={secondaryButtonClass} aria-label={`Cancel connecting ${name}`} onClick={connect.cancel}>
        Cancel
      </button>
    </div>
  );
}
