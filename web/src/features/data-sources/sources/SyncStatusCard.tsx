// What a connected source has indexed, how far back it reaches, when it last
// synced, and the button that starts a sync.
import { useState } from 'react';
import { startSync } from '../../../lib/connectors';
import { messageOf } from '../../../lib/api';
import type { SyncStatus } from '../../../lib/records';
import { errorText, secondaryButtonClass, secondaryText, successText, warningText } from '../classes';
import { formatCoveragePeriod, formatSyncAge } from './sync-format';

export interface SyncStatusCardProps {
  chunks: number;
  sync: SyncStatus | undefined;
  unitLabel: string;
  connectorId: string;
  onSyncTriggered(): void;
}

const count = (n: number): string => n.toLocaleString();
const SEP = ' · ';

export function SyncStatusCard({ chunks, sync, unitLabel, connectorId, onSyncTriggered }: SyncStatusCardProps) {
  const [running, setRunning] = useState(false);
  const [failure, setFailure] = useState('');

  const trigger = (): void => {
    setRunning(true);
    setFailure('');
    startSync(connectorId)
      .then(onSyncTriggered, (error: unknown) => setFailure(messageOf(error) || 'Sync failed'))
      .finally(() => setRunning(false));
  };
  const button = (idle: string, busy: string) => (
    <button type="button" className={secondaryButtonClass} disabled={running} onClick={trigger}>
      {running ? busy : idle}
    </button>
  );

  let body;
  if (sync?.error) {
    body = (
      <div className="flex items-center justify-between gap-3">
        <span className={`text-xs ${errorText}`}>Error: {sync.error}</span>
        {button('Retry Sync', 'Retrying...')}
      </div>
    );
  } else {
    const n = sync?.items_synced ?? chunks;
    const total = sync?.items_total ?? 0;
    const period = formatCoveragePeriod(sync?.oldest_item_date);
    const complete = n > 0 && total > 0 && n >= total;
    if (sync?.state === 'syncing' || running) {
      body = (
        <div className="text-xs">
          <div className={warningText}>
            Indexed{' '}
            <span key={n} className="sync-bump inline-block font-semibold" data-testid="sync-count">
              {count(n)}
            </span>{' '}
            {unitLabel} ({period || 'building corpus'}){SEP}Still indexing…
          </div>
          <div className={`mt-0.5 ${secondaryText}`}>
            Deep Research available now{SEP}results improve as more {unitLabel} are indexed
          </div>
        </div>
      );
    } else if (n > 0) {
      const coverage = complete ? 'complete inbox' : period;
      const age = formatSyncAge(sync?.last_sync);
      body = (
        <div className="flex items-center justify-between gap-3 text-xs">
          <span>
            <span className={successText}>
              Indexed {count(n)} {unitLabel}
              {coverage && ` (${coverage})`}
            </span>
            {age && <span className={secondaryText}>{`${SEP}Last synced ${age}`}</span>}
          </span>
          {button('Re-sync', '...')}
        </div>
      );
    } else {
      const synced = sync?.last_sync !== undefined && sync.last_sync !== null;
      body = (
        <div className="text-xs">
          <div className="flex items-center justify-between gap-3">
            <span className={secondaryText}>
              {synced ? `Synced${SEP}0 ${unitLabel} found` : `Connected${SEP}not synced yet`}
            </span>
            {button(synced ? 'Re-sync' : 'Sync Now', 'Syncing...')}
          </div>
          {connectorId === 'slack' && synced && (
            <div className={`mt-1 ${secondaryText}`}>Tip: invite the bot to channels with /invite @Kavelund, then re-sync</div>
          )}
        </div>
      );
    }
  }

  return (
    <div data-testid="sync-status">
      {body}
      {failure && <div className={`mt-1 text-xs ${errorText}`}>{failure}</div>}
    </div>
  );
}
