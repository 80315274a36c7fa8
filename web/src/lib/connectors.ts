// Connectors client: list, read, connect, disconnect and synchronise the
// server's data-source connectors. Connector ids are encoded as path
// segments and appear unchanged in failure texts.
import type { ConnectorState, SyncStatus } from './records';
import { apiFetch, isDesktopShell, readJson, resolveApiBase, statusError, untilServerTrusted } from './api/core';
import { openWithShell } from './plugins';

export const OAUTH_TIMEOUT_TEXT = 'Authorization timed out — please try again.';
export const SIGN_IN_WINDOW_BLOCKED_TEXT = 'The sign-in window could not be opened — allow pop-ups and try again.';
export const OAUTH_POLL_INTERVAL_MS = 2000;
export const OAUTH_TIMEOUT_MS = 180_000;

const path = (id: string, rest = ''): string => `/v1/connectors/${encodeURIComponent(id)}${rest}`;

export interface ConnectorCredentials {
  clientId?: string;
  clientSecret?: string;
  path?: string;
  email?: string;
  password?: string;
  token?: string;
  code?: string;
}

export interface ConnectResult {
  status?: string;
  oauth_start?: string;
  [member: string]: unknown;
}

/** Exactly one kind of credentials, in a fixed order of preference. */
export function connectBody(credentials: ConnectorCredentials = {}): Record<string, string> {
  const { clientId, clientSecret, path: folder, email, password, token, code } = credentials;
  if (clientId) return clientSecret ? { clientId, clientSecret } : { clientId };
  if (folder) return { path: folder };
  if (email && password) return { email, password };
  if (token) return { token };
  if (code) return { code };
  return {};
}

/** The failure text of an answer: its JSON `detail`, else `fallback`. */
async function detailOr(response: Response, fallback: string): Promise<string> {
  let body: unknown;
  try {
    body = await response.json();
  } catch {
    // An answer that is not JSON counts as {detail: status text}.
    return response.statusText || fallback;
  }
  const detail = typeof body === 'object' && body !== null ? (body as { detail?: unknown }).detail : undefined;
  return typeof detail === 'string' && detail !== '' ? detail : fallback;
}

/** An element of the list that names a connector; anything else in the list is passed over. */
function isConnectorEntry(value: unknown): value is ConnectorState {
  if (typeof value !== 'object' || value === null) return false;
  const id = (value as { connector_id?: unknown }).connector_id;
  return typeof id === 'string' && id !== '';
}

/** The server's connectors; a `connectors` that is no list counts as none, malformed entries are skipped. */
export async function listConnectors(): Promise<ConnectorState[]> {
  const response = await apiFetch('/v1/connectors');
  if (!response.ok) throw statusError('Failed to list connectors', response.status);
  const body = await readJson(response, 'Failed to list connectors');
  const list = typeof body === 'object' && body !== null ? (body as { connectors?: unknown }).connectors : undefined;
  return Array.isArray(list) ? list.filter(isConnectorEntry) : [];
}

export async function getConnector(id: string, signal?: AbortSignal): Promise<ConnectorState> {
  const response = await apiFetch(path(id), signal ? { signal } : {});
  if (!response.ok) throw statusError(`Failed to get connector ${id}`, response.status);
  return readJson<ConnectorState>(response, `Failed to get connector ${id}`);
}

export async function connectConnector(id: string, credentials?: ConnectorCredentials): Promise<ConnectResult> {
  const response = await apiFetch(path(id, '/connect'), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(connectBody(credentials)),
  });
  if (!response.ok) throw new Error(await detailOr(response, `Failed to connect ${id}: ${response.status}`));
  const answer = await readJson(response, `Failed to connect ${id}`);
  return (typeof answer === 'object' && answer !== null ? answer : {}) as ConnectResult;
}

export async function disconnectConnector(id: string): Promise<void> {
  const response = await apiFetch(path(id, '/disconnect'), { method: 'POST' });
  if (!response.ok) throw statusError(`Failed to disconnect ${id}`, response.status);
}

export async function getSyncStatus(id: string): Promise<SyncStatus> {
  const response = await apiFetch(path(id, '/sync'));
  if (!response.ok) throw statusError(`Failed to get sync status for ${id}`, response.status);
  return readJson<SyncStatus>(response, `Failed to get sync status for ${id}`);
}

export async function startSync(id: string): Promise<unknown> {
  const response = await apiFetch(path(id, '/sync'), { method: 'POST' });
  if (!response.ok) throw new Error(await detailOr(response, `Sync failed: ${response.status}`));
  // Nothing of the answer is read: any success starts the sync.
  return response.json().catch(() => null);
}

/** Where the sign-in window goes: an absolute address as is, else on the API base. */
export function oauthStartUrl(id: string, oauthStart?: string | null): string {
  if (oauthStart && /^https?:\/\//.test(oauthStart)) return oauthStart;
  return resolveApiBase() + (oauthStart || path(id, '/oauth/start'));
}

export interface OAuthFlowOptions {
  /** Stops the polling (the caller went away); the flow then rejects with the signal's reason. */
  signal?: AbortSignal;
}

/**
 * The consent page: in a plain browser a 600 x 700 window; in the desktop
 * window the user's own browser through the shell's URL opener, because the
 * web view opens no new windows and providers refuse sign-in inside embedded
 * views (and the user should see the address bar there).
 */
function openSignInPage(url: string): Promise<void> {
  if (isDesktopShell()) return openWithShell(url);
  const opened = window.open(url, '_blank', 'width=600,height=700');
  return opened ? Promise.resolve() : Promise.reject(new Error(SIGN_IN_WINDOW_BLOCKED_TEXT));
}

/**
 * Opens the provider's sign-in page and waits until the connector reports
 * `connected`, polling every 2 s for at most 180 s. Poll failures (a server
 * restarting) are passed over. The page is left for the user to close.
 */
export function startOAuthFlow(id: string, oauthStart?: string | null, options: OAuthFlowOptions = {}): Promise<void> {
  const { signal } = options;
  if (signal?.aborted) return Promise.reject(signal.reason);
  const url = oauthStartUrl(id, oauthStart);
  // The plain page opens its window at once, inside the click that asked for it.
  const opened = isDesktopShell() ? untilServerTrusted(url).then(() => openSignInPage(url)) : openSignInPage(url);
  return opened.then(() => waitUntilConnected(id, signal));
}

function waitUntilConnected(id: string, signal: AbortSignal | undefined): Promise<void> {
  if (signal?.aborted) return Promise.reject(signal.reason);
  return new Promise<void>((resolve, reject) => {
    const polls = new AbortController();
    let settled = false;
    const finish = (outcome: () => void): void => {
      if (settled) return;
      settled = true;
      clearInterval(interval);
      clearTimeout(deadline);
      signal?.removeEventListener('abort', onAbort);
      polls.abort();
      outcome();
    };
    const onAbort = (): void => finish(() => reject(signal?.reason));
    const poll = (): void => {
      getConnector(id, polls.signal).then(
        (connector) => {
          if (connector.connected === true) finish(resolve);
        },
        () => undefined,
      );
    };
    const interval = setInterval(poll, OAUTH_POLL_INTERVAL_MS);
    const deadline = setTimeout(() => finish(() => reject(new Error(OAUTH_TIMEOUT_TEXT))), OAUTH_TIMEOUT_MS);
    signal?.addEventListener('abort', onAbort, { once: true });
  });
}
