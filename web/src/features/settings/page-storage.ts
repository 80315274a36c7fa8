// Writes of the settings page's own keys. A refused write is not an error
// for the page, but it must not be reported as saved.
import { readKey } from '../../store';

/** Stores the text, or removes the key when the text is empty; false when storage refused. */
export function storeOrRemove(key: string, text: string): boolean {
  try {
    if (text === '') window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, text);
    return true;
  } catch {
    return false;
  }
}

/** False when storage refused the write; the control then keeps its value for this visit only. */
export function store(key: string, text: string): boolean {
  try {
    window.localStorage.setItem(key, text);
    return true;
  } catch {
    return false;
  }
}

/** A stored number inside [min, max], or the fallback. */
export function readNumber(key: string, fallback: number, min: number, max: number, whole: boolean): number {
  const text = readKey(key);
  if (text === null || text.trim() === '') return fallback;
  const value = whole ? Number.parseInt(text, 10) : Number.parseFloat(text);
  if (!Number.isFinite(value)) return fallback;
  return Math.min(max, Math.max(min, value));
}
