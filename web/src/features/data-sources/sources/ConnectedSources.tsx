// The "Connected" section: one panel per connected source with its sync state.
import type { ConnectorState } from '../../../lib/records';
import { secondaryButtonClass, tertiaryText } from '../classes';
import { findCatalogEntry } from './catalog';
import { SyncStatusCard } from './SyncStatusCard';
import type { SyncStates } from './use-connector-list';

export interface ConnectedSourcesProps {
  entries: readonly ConnectorState[];
  syncStates: SyncStates;
  disconnectingId: string | null;
  onDisconnect(id: string): void;
  onSyncTriggered(): void;
}

export function ConnectedSources({ entries, syncStates, disconnectingId, onDisconnect, onSyncTriggered }: ConnectedSourcesProps) {
  return (
    <section className="mb-6" aria-label="Connected">
      <SectionHeading dot="var(--color-success)" title="Connected" count={entries.length} />
      <div className="flex flex-col gap-2">
        {entries.map((entry) => {
          const definition = findCatalogEntry(entry.connector_id);
          const sync = syncStates[entry.connector_id];
          const disconnecting = disconnectingId === entry.connector_id;
          return (
            <div
              key={entry.connector_id}
              className="hud-panel flex items-start justify-between gap-4 p-4"
              style={sync?.error ? { borderColor: 'color-mix(in srgb, var(--color-error) 28%, transparent)' } : undefined}
              data-testid={`connected-${entry.connector_id}`}
            >
              <div className="min-w-0 flex-1">
                <div className="mb-1 text-sm font-medium">{definition?.display_name ?? entry.display_name}</div>
                <SyncStatusCard
                  chunks={entry.chunks ?? 0}
                  sync={sync}
                  unitLabel={definition?.unitLabel ?? 'items'}
                  connectorId={entry.connector_id}
                  onSyncTriggered={onSyncTriggered}
                />
              </div>
              <button
                type="button"
                className={`${secondaryButtonClass} ${disconnecting ? 'opacity-50' : ''}`}
                disabled={disconnecting}
                onClick={() => onDisconnect(entry.connector_id)}
              >
                {disconnecting ? 'Disconnecting…' : 'Disconnect'}
              </button>
            </div>
          );
        })}
      </div>
    </section>
  );
}

export function SectionHeading({ dot, title, count }: { dot: string; title: string; count: number }) {
  return (
    <h3 className="mb-2 flex items-center gap-2 text-xs font-medium">
      <span className="h-1.5 w-1.5 rounded-full" style={{ background: dot }} aria-hidden />
      <span>{title}</span>
      <span className={tertiaryText}>·</span>
      <span className={tertiaryText}>{count}</span>
    </h3>
  );
}
