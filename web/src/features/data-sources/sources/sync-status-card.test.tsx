import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { SyncStatus } from '../../../lib/records';
import { SyncStatusCard } from './SyncStatusCard';

afterEach(cleanup);

const DAY = 86_400_000;
const daysAgo = (days: number) => new Date(Date.now() - days * DAY).toISOString();

function shown(sync: SyncStatus | undefined, chunks = 0): string {
  render(<SyncStatusCard chunks={chunks} sync={sync} unitLabel="emails" connectorId="gmail" onSyncTriggered={() => {}} />);
  return screen.getByTestId('sync-status').textContent ?? '';
}

describe('the sync status card', () => {
  it.each([
    ['every item indexed', { state: 'idle', items_synced: 200, items_total: 200, oldest_item_date: daysAgo(400) }, 'Indexed 200 emails (complete inbox)'],
    ['more indexed than counted', { state: 'idle', items_synced: 201, items_total: 200 }, 'Indexed 201 emails (complete inbox)'],
    ['one item short', { state: 'idle', items_synced: 199, items_total: 200, oldest_item_date: daysAgo(400) }, 'Indexed 199 emails (past 1 year)'],
    ['one item short without a date', { state: 'idle', items_synced: 199, items_total: 200 }, 'Indexed 199 emails'],
    ['no total known', { state: 'idle', items_synced: 5, oldest_item_date: daysAgo(6) }, 'Indexed 5 emails (past few days)'],
    ['chunks but no status', undefined, 'Indexed 3 emails'],
    ['nothing indexed of nothing', { state: 'idle', items_synced: 0, items_total: 0 }, 'Connected · not synced yet'],
  ])('%s', (_name, sync, text) => {
    expect(shown(sync, 3)).toMatch(new RegExp(`^${text.replace(/[()]/g, '\\$&')}(?: ·|Re-sync|Sync Now)`));
  });
});
