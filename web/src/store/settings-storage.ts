// The interface settings in page-local storage.
import { DEFAULT_SETTINGS, type InterfaceSettings } from './types';
import { STORAGE_KEYS, readKey, writeKey } from './local-storage';

/** The defaults with the stored members copied over them. */
export function loadSettings(): InterfaceSettings {
  const text = readKey(STORAGE_KEYS.settings);
  if (text === null) return { ...DEFAULT_SETTINGS };
  try {
    const stored: unknown = JSON.parse(text);
    if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return { ...DEFAULT_SETTINGS };
    return { ...DEFAULT_SETTINGS, ...(stored as Partial<InterfaceSettings>) };
  } catch {
    return { ...DEFAULT_SETTINGS };
  }
}

/** Throws when storage refuses the write. */
export function saveSettings(settings: InterfaceSettings): void {
  writeKey(STORAGE_KEYS.settings, JSON.stringify(settings));
}
