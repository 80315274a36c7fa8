// The update check and the relaunch, through the updater and process
// plug-ins. Their bindings load on first use, so a plain page never fetches them.
import { loadProcessPlugin, loadUpdaterPlugin } from '../../lib/plugins';
import type { DownloadEvent, Update } from '../../lib/plugins/updater';

export type { DownloadEvent, Update };

/** 30 minutes between automatic checks. */
export const UPDATE_CHECK_INTERVAL = 1800 * 1000;

/** The pending update, or null when the program is current; fails when the updater cannot be asked. */
export async function checkForUpdate(): Promise<Update | null> {
  const updater = await loadUpdaterPlugin();
  return updater.check();
}

export async function relaunchApplication(): Promise<void> {
  const process = await loadProcessPlugin();
  await process.relaunch();
}
