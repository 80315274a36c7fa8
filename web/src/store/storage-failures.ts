// How storage trouble reaches the user: one toast per kind, never an
// exception that would break the screen or leave a stream running.
import { toast } from 'sonner';

export const STORAGE_WRITE_FAILED_TEXT = 'Could not save your changes: the browser storage is full or unavailable';

export function reportWriteFailure(what: string, error: unknown): void {
  console.error(`[store] Failed to save ${what}`, error);
  toast.error(STORAGE_WRITE_FAILED_TEXT, { id: 'storage-write-failed' });
}

let setAsideReported = false;

export function reportDocumentSetAside(backupKey: string): void {
  console.warn(`[store] Unreadable saved conversations kept under "${backupKey}"`);
  if (setAsideReported) return;
  setAsideReported = true;
  toast.warning(`Saved conversations could not be read; they were kept aside under "${backupKey}"`, {
    duration: 8000,
  });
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
