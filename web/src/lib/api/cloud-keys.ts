// Cloud provider keys: kept in page-local storage, where every request picks
// them up for the X-API-Keys header, and handed to the desktop program.
import { saveCloudKey } from './shell-commands';
import { isDesktopShell } from './core';

export interface CloudKeySlot {
  /** The provider's key variable name, such as OPENAI_API_KEY. */
  envKey: string;
  /** The page-local storage key that holds the key. */
  storageKey: string;
}

/**
 * Stores `value` for the provider ("" removes it) and tells the desktop
 * program. Answers whether page storage kept the change; the desktop
 * program's refusal does not count, the stored key is what requests use.
 * The key itself is never logged.
 */
export async function saveProviderKey(slot: CloudKeySlot, value: string): Promise<boolean> {
  let kept = true;
  try {
    if (value) window.localStorage.setItem(slot.storageKey, value);
    else window.localStorage.removeItem(slot.storageKey);
  } catch {
    kept = false;
  }
  if (isDesktopShell()) {
    try {
      await saveCloudKey(slot.envKey, value);
    } catch {
      // The program has no such command yet; page storage holds the key.
    }
  }
  return kept;
}

/** The stored key for the provider, "" when none or when storage cannot be read. */
export function readProviderKey(slot: CloudKeySlot): string {
  try {
    return window.localStorage.getItem(slot.storageKey) ?? '';
  } catch {
    return '';
  }
}

const MASK = '••••••••';

/** How a stored key is shown back: never in full, at most its last four characters. */
export function maskKey(key: string): string {
  if (key === '') return '';
  return key.length >= 12 ? `${MASK}${key.slice(-4)}` : MASK;
}
