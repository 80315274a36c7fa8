// Export, import and removal of the stored conversations. None of these needs
// room in page storage except the import's own write, so a full storage
// never locks the user out of their data.
import {
  STORAGE_KEYS,
  checkConversationText,
  guardedWrite,
  readKey,
  reportWriteFailure,
  useAppStore,
  writeConversationStore,
  type ConversationDocument,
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

/**
 * The document in an exported file, or null when any part of it would not
 * load: not JSON, a version other than 1, no conversations object, or one
 * malformed entry. A file is taken whole or not at all.
 */
export function readExportedDocument(text: string): ConversationDocument | null {
  const { document, rejected } = checkConversationText(text);
  return rejected.length === 0 ? document : null;
}

/** Replaces the stored conversations with the file's; false when the file was rejected or storage refused it. */
export function importConversations(text: string): boolean {
  const document = readExportedDocument(text);
  if (document === null) return false;
  // An export is one line of compact JSON and is stored as read, which spares
  // serialising megabytes again; a file laid out over many lines is compacted.
  const compact = /[\r\n]/.test(text) ? undefined : text;
  const written = guardedWrite('the imported conversations', () => writeConversationStore(document, compact));
  if (written) useAppStore.getState().loadConversations();
  return written;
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
