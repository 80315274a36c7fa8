// How storage trouble reaches the user: one toast per kind, never an
// exception that would break the screen or leave a stream running.
import { toast } from 'sonner';

export const STORAGE_WRITE_FAILED_TEXT = 'Could not save your changes: the browser storage is full or unavailable';

export function reportWriteFailure(what: string, error: unknown): void {
  console.error(`[store] Failed to save ${what}`, error);
  toast.error(STORAGE_WRITE_FAILED_TEXT, { id: 'storage-write-failed' });
}

let setAsideReported = false;

function warnOnce(text: string): void {
  if (setAsideReported) return;
  setAsideReported = true;
  toast.warning(text, { duration: 8000 });
}

/** `whole`: the entire document was unreadable, not only some conversations in it. */
export function reportDocumentSetAside(backupKey: string, whole: boolean): void {
  console.warn(`[store] Unreadable saved conversations kept under "${backupKey}"`);
  const what = whole ? 'Saved conversations' : 'Some saved conversations';
  warnOnce(`${what} could not be read; they were kept aside under "${backupKey}"`);
}

export function reportSetAsideFailed(whole: boolean, size: number, error: unknown): void {
  console.error(`[store] Could not keep ${size} characters of unreadable saved conversations aside`, error);
  const what = whole ? 'Saved conversations' : 'Some saved conversations';
  warnOnce(`${what} could not be read, and the browser storage had no room to keep them aside; your changes replace them`);
}

/** Test hook. */
export function resetStorageReportsForTests(): void {
  setAsideReported = false;
}

/** Runs a storage-backed change; a refused write leaves everything as it was. */
export function guardedWrite(what: string, change: () => void): boolean {
  try {
    change();
    return true;
  } catch (error) {
    reportWriteFailure(what, error);
    return false;
  }
}
