/**
 * Puts text on the clipboard. Resolves false instead of throwing when the page has no clipboard
 * (plain http on another host) or the browser refuses, so callers only choose what to show.
 */
export async function copyText(text: string): Promise<boolean> {
  const clipboard = globalThis.navigator?.clipboard;
  if (!clipboard) return false;
  try {
    await clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}
