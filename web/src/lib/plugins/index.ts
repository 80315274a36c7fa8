// The plug-in bindings are loaded on first use, each as its own script
// chunk, so a plain web page never downloads them.
export const loadShellPlugin = () => import('./shell/index');
export const loadDialogPlugin = () => import('./dialog/index');
export const loadProcessPlugin = () => import('./process/index');
export const loadUpdaterPlugin = () => import('./updater/index');

/** Opens an address with the system's handler (desktop window only). */
export async function openWithShell(url: string): Promise<void> {
  const shell = await loadShellPlugin();
  await shell.open(url);
}
