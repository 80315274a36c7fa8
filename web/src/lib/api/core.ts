// Core of the API client: where the server is, which headers every request
// carries, and how commands of the desktop program are called.
import { hasBridge, invokeCommand, type CommandArgs } from '../bridge';
import { currentServerWord, shareHealthQuestion } from './server-word';

export const DEFAULT_API_BASE = 'http://127.0.0.1:8000';

const SETTINGS_KEY = 'Kavelund-settings';

/** Model ids that name a cloud provider; those are never preloaded locally. */
export const cloudModelPrefixes = ['gpt-', 'o1-', 'o3-', 'o4-', 'claude-', 'gemini-', 'openrouter/'] as const;

export function isCloudModel(modelId: string): boolean {
  return cloudModelPrefixes.some((prefix) => modelId.startsWith(prefix));
}

/** True inside the desktop window. Tested at every call: the bridge may appear late in tests. */
export function isDesktopShell(): boolean {
  return hasBridge();
}

let shellApiBase: string | null = null;

/** Asks the desktop program once, before the first render, where its server listens. */
export async function loadApiBase(): Promise<void> {
  if (!isDesktopShell()) return;
  try {
    const answer = await invokeCommand<unknown>('get_api_base');
    shellApiBase = typeof answer === 'string' ? answer : null;
  } catch {
    // Keep none: resolveApiBase then falls back to DEFAULT_API_BASE.
  }
}

/** Test hook: forget the desktop program's answer. */
export function resetApiBaseForTests(): void {
  shellApiBase = null;
}

interface StoredConnectionSettings {
  apiUrl?: unknown;
  apiKey?: unknown;
}

/** The stored settings as saved, read afresh so a change applies to the next request. */
export function readStoredSettings(): StoredConnectionSettings {
  try {
    const raw = window.localStorage.getItem(SETTINGS_KEY);
    if (raw === null) return {};
    const parsed: unknown = JSON.parse(raw);
    return typeof parsed === 'object' && parsed !== null ? (parsed as StoredConnectionSettings) : {};
  } catch (error) {
    console.error('[api] Failed to load settings from localStorage', error);
    return {};
  }
}

function stripTrailingSlashes(url: string): string {
  let end = url.length;
  while (end > 0 && url[end - 1] === '/') end--;
  return url.slice(0, end);
}

export function resolveApiBase(): string {
  const { apiUrl } = readStoredSettings();
  if (typeof apiUrl === 'string' && apiUrl !== '') return stripTrailingSlashes(apiUrl);
  if (isDesktopShell()) return shellApiBase ? shellApiBase : DEFAULT_API_BASE;
  return '';
}

/** The research endpoint lives beside /v1, not under it. */
export function resolveResearchBase(): string {
  return resolveApiBase().replace(/\/v1\/?$/, '');
}

// Header values must be byte strings without line breaks or NUL; one that is
// not would make fetch throw for every request.
function canTravelInHeader(value: string): boolean {
  return !/[^\t\x20-\x7e\x80-\xff]/.test(value);
}

let warnedUnsendableKey = false;

export function getAuthHeaders(init?: HeadersInit): Headers {
  const headers = new Headers(init);
  const { apiKey } = readStoredSettings();
  if (apiKey === undefined || apiKey === null) return headers;
  const key = String(apiKey);
  if (key === '') return headers;
  if (!canTravelInHeader(key)) {
    if (!warnedUnsendableKey) console.warn('[api] The stored API key holds characters a header cannot carry; it is not sent');
    warnedUnsendableKey = true;
    return headers;
  }
  headers.set('Authorization', `Bearer ${key}`);
  return headers;
}

export interface CloudApiKeys {
  openai?: string;
  anthropic?: string;
  google?: string;
  openrouter?: string;
}

const CLOUD_KEY_STORAGE: Array<[keyof CloudApiKeys, string]> = [
  ['openai', 'Kavelund-openai-key'],
  ['anthropic', 'Kavelund-anthropic-key'],
  ['google', 'Kavelund-gemini-key'],
  ['openrouter', 'Kavelund-openrouter-key'],
];

function reportUnreadableKeys(error: unknown): void {
  console.error('[api] Failed to read cloud API keys from localStorage', error);
}

/** Keys stored so far; a storage that throws part-way keeps those already read. */
export function readCloudApiKeys(reportFailure: (error: unknown) => void = reportUnreadableKeys): CloudApiKeys {
  const keys: CloudApiKeys = {};
  try {
    for (const [member, storageKey] of CLOUD_KEY_STORAGE) {
      const value = window.localStorage.getItem(storageKey);
      if (value) keys[member] = value;
    }
  } catch (error) {
    reportFailure(error);
  }
  return keys;
}

/**
 * The `X-API-Keys` value: the keys as JSON, with every character outside
 * printable ASCII written as a \uXXXX escape. The JSON value is the same,
 * but a pasted key with a stray non-ASCII character can still be sent.
 * Undefined when no key is stored.
 */
export function cloudKeysHeaderValue(keys: CloudApiKeys = readCloudApiKeys()): string | undefined {
  if (Object.keys(keys).length === 0) return undefined;
  return JSON.stringify(keys).replace(/[^\x20-\x7e]/g, (char) => `\\u${char.charCodeAt(0).toString(16).padStart(4, '0')}`);
}

/** Fetches base + path with the stored credentials; answers whatever the status. */
export function apiFetch(path: string, init: RequestInit = {}): Promise<Response> {
  const headers = new Headers(init.headers);
  getAuthHeaders().forEach((value, name) => headers.set(name, value));
  const cloudKeys = cloudKeysHeaderValue();
  if (cloudKeys !== undefined) headers.set('X-API-Keys', cloudKeys);
  return serverFetch(`${resolveApiBase()}${path}`, { ...init, headers });
}

/** Why a request to the program's server was not sent. */
export const SERVER_NOT_READY_TEXT = 'The local server is not ready';

const LOOPBACK_HOSTS = new Set(['127.0.0.1', 'localhost', '[::1]']);

function effectivePort(url: URL): string {
  return url.port || (url.protocol === 'https:' ? '443' : '80');
}

/**
 * True when `url` goes to the loopback port of the program's own server,
 * where any local user could be listening: only the program can tell whether
 * the listener there is ours.
 */
export function isProgramServerUrl(url: string): boolean {
  try {
    const target = new URL(url, window.location.href);
    const server = new URL(shellApiBase || DEFAULT_API_BASE);
    return LOOPBACK_HOSTS.has(target.hostname) && effectivePort(target) === effectivePort(server);
  } catch {
    return false;
  }
}

/** The program's check_health, kept as its word on the server (never fails). */
export function askProgramHealth(): Promise<boolean> {
  return shareHealthQuestion(async () => (await invokeWithApiUrl<unknown>('check_health')) === true);
}

/** True while the page, inside the desktop, keeps `url` waiting for the program's word on its server. */
export function heldForTheProgramsWord(url: string): boolean {
  return isDesktopShell() && isProgramServerUrl(url) && !currentServerWord().trusted;
}

async function askForTrust(): Promise<void> {
  if (!(await askProgramHealth())) throw new Error(SERVER_NOT_READY_TEXT);
}

/**
 * Inside the desktop, settles once the program has said that its server is
 * this user's and healthy, asking it when its last word was otherwise; fails
 * with SERVER_NOT_READY_TEXT when it says no. Elsewhere, and for other
 * addresses, settles at once.
 */
export function untilServerTrusted(url: string): Promise<void> {
  return heldForTheProgramsWord(url) ? askForTrust() : Promise.resolve();
}

/**
 * fetch, held inside the desktop until the program vouches for its server
 * (`untilServerTrusted`); once it has, and everywhere else, fetch at once.
 */
export function serverFetch(url: string, init?: RequestInit): Promise<Response> {
  if (!heldForTheProgramsWord(url)) return fetch(url, init);
  return askForTrust().then(() => fetch(url, init));
}

/** Calls a desktop command with the current API base as `apiUrl` (explicit args win). */
export function invokeWithApiUrl<T = unknown>(command: string, args: CommandArgs = {}): Promise<T> {
  return invokeCommand<T>(command, { apiUrl: resolveApiBase(), ...args });
}

/** "<text>: <status>", the form of every status failure. */
export function statusError(text: string, status: number): Error {
  return new Error(`${text}: ${status}`);
}

/** A success answer whose body is not JSON: a proxy's page, another server's plain "OK". */
export class UnreadableAnswerError extends Error {
  override name = 'UnreadableAnswerError';
}

/**
 * The JSON body of a server's answer. A body that cannot be read as JSON
 * fails with "<failure>: the server's answer could not be read (HTTP
 * <status>)": the parser's own words ("Unexpected token '<'…") tell the
 * user nothing.
 */
export async function readJson<T = unknown>(response: Response, failure: string): Promise<T> {
  try {
    return (await response.json()) as T;
  } catch {
    throw new UnreadableAnswerError(`${failure}: the server's answer could not be read (HTTP ${response.status})`);
  }
}

/** The message of any thrown value: an Error's message, a rejected string, or its text form. */
export function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  if (typeof error === 'object' && error !== null && 'message' in error) {
    const { message } = error as { message: unknown };
    if (typeof message === 'string') return message;
  }
  return String(error);
}

/** The member `detail` of a JSON error body when it is a non-empty text. */
export async function readDetail(response: Response): Promise<string | undefined> {
  try {
    const body: unknown = await response.json();
    if (typeof body === 'object' && body !== null) {
      const { detail } = body as { detail?: unknown };
      if (typeof detail === 'string' && detail !== '') return detail;
    }
  } catch {
    // Not JSON: no detail.
  }
  return undefined;
}
