// Choosing the folder to index: the desktop's own folder chooser, or the
// browser's directory input where that is not available.
import { messageOf } from '../../../lib/api';
import { loadDialogPlugin } from '../../../lib/plugins';

/** The chosen folder's path, or null when the user cancels. */
export async function pickFolderNative(): Promise<string | null> {
  const dialog = await loadDialogPlugin();
  const chosen = await dialog.open({ directory: true, multiple: false, title: 'Select folder to index' });
  return typeof chosen === 'string' ? chosen : null;
}

/** The browser's folder chooser; answers the folder's name (its path is not disclosed). */
export function pickFolderInBrowser(): Promise<string | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.setAttribute('webkitdirectory', '');
    input.addEventListener('change', () => {
      const first = input.files?.[0];
      resolve(first ? (first.webkitRelativePath.split('/')[0] ?? null) : null);
    });
    input.addEventListener('cancel', () => resolve(null));
    input.click();
  });
}

export async function pickFolder(): Promise<string | null> {
  try {
    return await pickFolderNative();
  } catch (error) {
    console.error('[MemoryTab] Folder picker failed:', messageOf(error));
    return pickFolderInBrowser();
  }
}
