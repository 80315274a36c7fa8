// The "Available" section: a two-column grid of cards; one expands to set up.
import { X } from 'lucide-react';
import type { ConnectorState } from '../../../lib/records';
import { secondaryText, tertiaryText } from '../classes';
import { findCatalogEntry } from './catalog';
import { SectionHeading } from './ConnectedSources';
import type { Credentials } from './credentials';
import { SetupDetails } from './SetupDetails';
import { UploadPanel } from './UploadPanel';
import type { ConnectSourceState } from './use-connect-source';

export interface AvailableSourcesProps {
  entries: readonly ConnectorState[];
  expandedId: string | null;
  onToggle(id: string): void;
  connect: ConnectSourceState;
  onConnect(id: string, credentials: Credentials): void;
  onUploaded(): void;
}

export function AvailableSources({ entries, expandedId, onToggle, connect, onConnect, onUploaded }: AvailableSourcesProps) {
  return (
    <section aria-label="Available">
      <SectionHeading dot="var(--color-text-tertiary)" title="Available" count={entries.length} />
      <div className="grid grid-cols-2 gap-2">
        {entries.map((entry, index) => {
          const definition = findCatalogEntry(entry.connector_id);
          const expanded = expandedId === entry.connector_id;
          const description = definition?.description ?? 'Not connected';
          return (
            <div
              // The upload entry may stand twice (once from the server, connected, once appended).
              key={`${entry.connector_id}-${index}`}
              data-testid={`available-${entry.connector_id}`}
              className={`rounded-xl border bg-[var(--color-surface)] p-3 ${
                expanded ? 'col-span-2 border-solid border-[var(--color-border)] opacity-100' : 'border-dashed border-[var(--color-border)] opacity-85'
              }`}
            >
              <button
                type="button"
                className="flex w-full items-center justify-between gap-3 text-left"
                aria-expanded={expanded}
                onClick={() => onToggle(entry.connector_id)}
              >
                <span className="min-w-0">
                  <span className="block text-sm font-medium text-[var(--color-text)]">{definition?.display_name ?? entry.display_name}</span>
                  {/* Cut to one line in the grid; the whole text on hover and in the opened card. */}
                  <span className={`block text-xs ${expanded ? '' : 'truncate'} ${secondaryText}`} title={description}>
                    {description}
                  </span>
                </span>
                <span className={`flex shrink-0 items-center gap-1 text-xs ${expanded ? tertiaryText : 'text-[var(--color-accent)]'}`}>
                  {expanded ? (
                    <>
                      <X size={12} aria-hidden /> Close
                    </>
                  ) : (
                    '+ Add'
                  )}
                </span>
              </button>
              {expanded && entry.connector_id === 'upload' && (
                <div className="mt-3 flex flex-col gap-3">
                  <p className={`text-xs ${secondaryText}`}>
                    Paste text or upload files (.txt, .md, .pdf, .docx, .csv) to add them to your knowledge base.
                  </p>
                  <UploadPanel onDone={onUploaded} />
                </div>
              )}
              {expanded && entry.connector_id !== 'upload' && definition && definition.steps.length > 0 && (
                <SetupDetails definition={definition} connect={connect} onConnect={onConnect} />
              )}
            </div>
          );
        })}
      </div>
    </section>
  );
}
