// Export, import and removal of the stored conversations. None of these needs
// room in page storage except the import's own write, so a full storage
// never locks the user out of their data.
import {
  STORAGE_KEYS,
  guardedWrite,
  readKey,
  reportWriteFailure,
  useAppStore,
  validateConversationDocument,
  writeConversationStore,
  type ConversationDocument,
  type RejectedConversation,
} from '../../store';

/** "Kavelund-export-YYYY-MM-DD.json" with the UTC date. */
export function exportFileName(now: Date): string {
  return `Kavelund-export-${now.toISOString().slice(0, 10)}.json`;
}

/** The stored text as it is, or "{}" when nothing is stored. */
export function exportText(): string {
  return readKey(STORAGE_KEYS.conversations) ?? '{}';
}

export function exportConversations(now = new Date()): void {
  const url = URL.createObjectURL(new Blob([exportText()], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = exportFileName(now);
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  // The download has taken its copy once the click's task is over.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export type ImportOutcome = { imported: true } | { imported: false; refusal: string };

type ReadFile = { document: ConversationDocument } | { refusal: string };

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function malformedEntries(rejected: RejectedConversation[]): string {
  const first = rejected[0]!;
  return rejected.length === 1
    ? `conversation "${first.key}" cannot be read (${first.reason})`
    : `${rejected.length} conversations cannot be read (the first, "${first.key}": ${first.reason})`;
}

/**
 * The document in an exported file, or why it would not load: not JSON, a
 * version other than 1, no conversations object, or one malformed entry. A
 * file is taken whole or not at all.
 */
export function readExportedDocument(text: string): ReadFile {
  // Some editors begin a UTF-8 file with a byte-order mark; JSON has no room for one.
  const body = text.startsWith('\uFEFF') ? text.slice(1) : text;
  if (body.trim() === '') return { refusal: 'the file is empty' };
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    return { refusal: 'the file is not JSON' };
  }
  if (!isPlainObject(parsed) || parsed.version === undefined) return { refusal: 'the file is not a conversation export' };
  if (parsed.version !== 1) return { refusal: `the file is version ${JSON.stringify(parsed.version)}; only version 1 can be read` };
  if (!isPlainObject(parsed.conversations)) return { refusal: 'the file holds no conversations object' };
  const { document, rejected } = validateConversationDocument(parsed);
  if (rejected.length > 0) return { refusal: malformedEntries(rejected) };
  return document ? { document } : { refusal: 'the file is not a conversation export' };
}

/**
 * Replaces the stored conversations with the file's. A refused file or a
 * write that storage refused changes nothing and says why.
 */
export function importConversations(text: string): ImportOutcome {
  const read = readExportedDocument(text);
  if ('refusal' in read) return { imported: false, refusal: read.refusal };
  // An export is one line of compact JSON and is stored as read, which spares
  // serialising megabytes again; a file laid out over many lines (or begun
  // with a byte-order mark) is compacted.
  const compact = /[\r\n]/.test(text) || text.startsWith('\uFEFF') ? undefined : text;
  const written = guardedWrite('the imported conversations', () => writeConversationStore(read.document, compact));
  if (!written) return { imported: false, refusal: 'the browser storage has no room for it' };
  useAppStore.getState().loadConversations();
  return { imported: true };
}

/** Removes every stored conversation; settings, keys and flags stay. */
export function clearConversations(): boolean {
  try {
    window.localStorage.removeItem(STORAGE_KEYS.conversations);
  } catch (error) {
    reportWriteFailure('the cleared conversations', error);
    return false;
  }
  useAppStore.getState().loadConversations();
  return true;
}
