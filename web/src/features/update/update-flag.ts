// The switch for automatic update checks, kept in page-local storage so the
// banner and the settings page agree on it.
import { STORAGE_KEYS, readKey } from '../../store';

/** True only when the flag key holds "1"; unreadable storage counts as checks on. */
export function isAutoUpdateDisabled(): boolean {
  return readKey(STORAGE_KEYS.autoUpdateDisabled) === '1';
}

/** Storage errors are ignored: the switch then lasts for this session only. */
export function setAutoUpdateDisabled(disabled: boolean): void {
  try {
    if (disabled) window.localStorage.setItem(STORAGE_KEYS.autoUpdateDisabled, '1');
    else window.localStorage.removeItem(STORAGE_KEYS.autoUpdateDisabled);
  } catch {
    // Nothing to keep it in.
  }
}

/** A build made without an updater ("1" or "true" at build time) never checks by itself. */
export function isUpdaterOffForBuild(value: string | undefined = import.meta.env.Kavelund_NO_UPDATER): boolean {
  return value === '1' || value === 'true';
}
