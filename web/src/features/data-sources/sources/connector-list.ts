// The server's connector list as the sources tab shows it.
import type { ConnectorState } from '../../../lib/records';

export const LIST_PERIOD_WITH_CONNECTED_MS = 4_000;
export const LIST_PERIOD_IDLE_MS = 10_000;
export const SYNC_PERIOD_MS = 5_000;

/** Only the four members the page reads, with 0 chunks where the server gives none and the id where it gives no name. */
export function keepListMembers(list: readonly ConnectorState[]): ConnectorState[] {
  return list.map(({ connector_id, display_name, connected, chunks }) => ({
    connector_id,
    display_name: typeof display_name === 'string' && display_name.trim() !== '' ? display_name : connector_id,
    connected: connected === true,
    chunks: typeof chunks === 'number' ? chunks : 0,
  }));
}

/** The list poll's period, fixed when the tab mounts from the list cached then. */
export function listPeriod(cachedAtMount: readonly ConnectorState[] | null): number {
  return cachedAtMount?.some((entry) => entry.connected) ? LIST_PERIOD_WITH_CONNECTED_MS : LIST_PERIOD_IDLE_MS;
}

/**
 * The server offers Gmail twice (OAuth "gmail", app-password "gmail_imap");
 * one of the two is shown: the connected one, the one with more chunks when
 * both are (gmail on a tie), gmail_imap when neither is.
 */
export function mergeGmailEntries(list: readonly ConnectorState[]): ConnectorState[] {
  const oauth = list.find((entry) => entry.connector_id === 'gmail');
  const imap = list.find((entry) => entry.connector_id === 'gmail_imap');
  if (!oauth || !imap) return [...list];
  let drop: ConnectorState;
  if (oauth.connected && !imap.connected) drop = imap;
  else if (imap.connected && !oauth.connected) drop = oauth;
  else if (oauth.connected && imap.connected) drop = (oauth.chunks ?? 0) >= (imap.chunks ?? 0) ? imap : oauth;
  else drop = oauth;
  return list.filter((entry) => entry !== drop);
}

export interface ConnectorSections {
  connected: ConnectorState[];
  available: ConnectorState[];
}

const UPLOAD_ENTRY: ConnectorState = { connector_id: 'upload', display_name: 'Upload / Paste', connected: false, chunks: 0 };

/** Connected and available entries in the server's order; the upload entry is always on offer. */
export function connectorSections(list: readonly ConnectorState[]): ConnectorSections {
  const merged = mergeGmailEntries(list);
  const connected = merged.filter((entry) => entry.connected);
  const available = merged.filter((entry) => !entry.connected);
  if (!available.some((entry) => entry.connector_id === 'upload')) available.push(UPLOAD_ENTRY);
  return { connected, available };
}
