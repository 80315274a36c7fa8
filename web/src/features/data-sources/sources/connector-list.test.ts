import { describe, expect, it } from 'vitest';
import type { ConnectorState } from '../../../lib/records';
import { connectorSections, listPeriod, mergeGmailEntries } from './connector-list';

const entry = (connector_id: string, connected: boolean, chunks = 0): ConnectorState => ({
  connector_id,
  display_name: connector_id,
  connected,
  chunks,
});

describe('Gmail entries merge', () => {
  it.each([
    ['gmail connected only', true, 10, false, 0, 'gmail'],
    ['gmail_imap connected only', false, 0, true, 10, 'gmail_imap'],
    ['both connected, equal chunks', true, 120, true, 120, 'gmail'],
    ['both connected, gmail more', true, 121, true, 120, 'gmail'],
    ['both connected, gmail_imap more', true, 119, true, 120, 'gmail_imap'],
    ['neither connected', false, 0, false, 0, 'gmail_imap'],
  ])('%s keeps %s', (_case, gConnected, gChunks, iConnected, iChunks, kept) => {
    const list = [entry('slack', false), entry('gmail', gConnected, gChunks), entry('gmail_imap', iConnected, iChunks)];
    expect(mergeGmailEntries(list).map((e) => e.connector_id)).toEqual(['slack', kept]);
  });

  it('leaves the list alone when one of the two is missing', () => {
    const list = [entry('gmail', false), entry('notion', true)];
    expect(mergeGmailEntries(list)).toEqual(list);
  });
});

describe('connector sections', () => {
  it('keeps the server order and still offers upload when the server lists it as connected', () => {
    const { connected, available } = connectorSections([
      entry('upload', true, 4),
      entry('notion', false),
      entry('apple_notes', true, 342),
    ]);
    expect(connected.map((e) => e.connector_id)).toEqual(['upload', 'apple_notes']);
    expect(available.map((e) => e.connector_id)).toEqual(['notion', 'upload']);
    expect(available[1]).toEqual({ connector_id: 'upload', display_name: 'Upload / Paste', connected: false, chunks: 0 });
  });
});

describe('list poll rhythm', () => {
  it.each([
    ['nothing cached (first visit)', null, 10_000],
    ['a cached list without a connected entry', [entry('slack', false)], 10_000],
    ['a cached list with a connected entry', [entry('slack', false), entry('notion', true)], 4_000],
  ])('%s polls every %s ms', (_case, cached, period) => {
    expect(listPeriod(cached)).toBe(period);
  });
});
