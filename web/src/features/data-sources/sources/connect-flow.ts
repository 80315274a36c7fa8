// Connecting one connector, from the credentials to its first sync. The steps
// report progress through `report`; a `signal` ends the flow when the tab goes.
import { connectConnector, listConnectors, startOAuthFlow, startSync } from '../../../lib/connectors';
import type { ConnectorState } from '../../../lib/records';
import { messageOf } from '../../../lib/api';
import type { Credentials } from './credentials';

export const CHECK_ROUNDS = 20;
export const CHECK_INTERVAL_MS = 2_000;
export const SETTLE_MS = 1_500;
export const NOT_CONFIRMED_TEXT = 'The connection could not be confirmed — please try again.';

const GMAIL_APP_PASSWORD_TEXT =
  "Invalid credentials — make sure you're using an App Password (16 characters), not your regular Gmail password.";

export interface ConnectFlowHooks {
  report(progress: string): void;
  /** A list in which the connector shows connected. */
  installList(list: ConnectorState[]): void;
  signal: AbortSignal;
}

export function sleep(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve, reject) => {
    if (signal.aborted) {
      reject(signal.reason);
      return;
    }
    const onAbort = (): void => {
      clearTimeout(timer);
      reject(signal.reason);
    };
    const timer = setTimeout(() => {
      signal.removeEventListener('abort', onAbort);
      resolve();
    }, ms);
    signal.addEventListener('abort', onAbort, { once: true });
  });
}

/** Waits until the server lists the connector as connected, at most 20 checks 2 s apart. */
async function awaitConnected(id: string, hooks: ConnectFlowHooks): Promise<void> {
  for (let round = 1; round <= CHECK_ROUNDS; round++) {
    await sleep(CHECK_INTERVAL_MS, hooks.signal);
    const list = await listConnectors();
    hooks.signal.throwIfAborted();
    if (list.some((entry) => entry.connector_id === id && entry.connected)) {
      hooks.installList(list);
      return;
    }
    hooks.report(round <= 5 ? 'Authenticating...' : 'Waiting for connection...');
  }
  // A connector that never shows connected has not been connected: say so.
  throw new Error(NOT_CONFIRMED_TEXT);
}

/** Connects and starts the first sync; rejects with the text to show. */
export async function runConnectFlow(id: string, credentials: Credentials, hooks: ConnectFlowHooks): Promise<void> {
  const { report, signal } = hooks;
  report('Connecting...');
  const answer = await connectConnector(id, credentials);
  signal.throwIfAborted();
  if (answer.status === 'oauth_required') {
    report('Opening Google sign-in...');
    await startOAuthFlow(id, answer.oauth_start, { signal });
  }
  report('Connected! Starting sync...');
  await awaitConnected(id, hooks);
  report('Syncing data...');
  try {
    await startSync(id);
  } catch {
    // The sync can be started again from the card.
  }
  await sleep(SETTLE_MS, signal);
}

/** The text a failed connect shows under its card. */
export function connectFailureText(id: string, error: unknown): string {
  const message = error === undefined || error === null ? '' : messageOf(error);
  if (id === 'gmail_imap' && /auth|credentials|LOGIN/.test(message)) return GMAIL_APP_PASSWORD_TEXT;
  return message || 'Connection failed';
}
