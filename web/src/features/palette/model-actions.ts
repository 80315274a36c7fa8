// What the palette's buttons and keys do to the store, the server and the log.
// Palette-only marks (downloading, errors) go through `PaletteMarks`, whose
// setters do nothing once the palette has closed.
import { toast } from 'sonner';
import { deleteModel, listModels, messageOf, preloadModel, pullModel, saveProviderKey } from '../../lib/api';
import { STORAGE_WRITE_FAILED_TEXT, useAppStore, type LogEntry } from '../../store';
import type { CloudProvider } from './catalogues';
import { PULL_TIMING, beginPull, endPull, notArrivedText, waitUntilListed, type PullTiming } from './pull-follow';

function log(level: LogEntry['level'], message: string): void {
  useAppStore.getState().addLogEntry({ timestamp: Date.now(), level, category: 'model', message });
}

/** Reloads the server's list; a failure keeps the list as it is. */
export async function refreshModelList(): Promise<void> {
  try {
    useAppStore.getState().setModels(await listModels());
  } catch {
    // The list stays; the frame's own reload reports an unreachable server.
  }
}

// Only the newest selection clears the side bar's loading line, so a slow
// earlier preload cannot end the line while a later one still runs.
let latestSelection = 0;

/** Makes `id` the model of new chats and loads it ahead of the first message. */
export async function selectModel(id: string): Promise<void> {
  const store = useAppStore.getState();
  const previous = store.selectedModel;
  store.setSelectedModel(id);
  store.setCommandPaletteOpen(false);
  if (id === previous) return;
  const selection = ++latestSelection;
  store.createConversation(id);
  store.setModelLoading(true);
  log('info', `Switching to ${id}...`);
  try {
    await preloadModel(id);
    log('info', `${id} loaded`);
  } catch (error) {
    const message = `Failed to load ${id}: ${messageOf(error)}`;
    log('error', message);
    // The palette is gone by now; a toast is where a slow or failed load shows.
    toast.error(message, { duration: 8000 });
  } finally {
    if (selection === latestSelection) useAppStore.getState().setModelLoading(false);
  }
}

export interface PaletteMarks {
  setJustDownloaded(id: string): void;
  setDeleting(id: string | null): void;
  setError(text: string | null): void;
  /** False once the palette that started the job has closed. */
  isShown(): boolean;
}

/** The error line and log entry of a refused pull or delete: "<what> for <id>: <message>". */
function showRefusal(marks: PaletteMarks, error: unknown, what: string, id: string): void {
  const message = messageOf(error);
  marks.setError(message || what);
  log('error', `${what} for ${id}: ${message}`);
}

/**
 * Asks the server to pull `id` and follows the pull until the model is in
 * the server's list: only then is it downloaded and selected. A refusal, or
 * a model that never arrives, shows on the error line. When the palette has
 * closed meanwhile, a toast tells the outcome instead.
 */
export async function downloadModel(id: string, marks: PaletteMarks, timing: PullTiming = PULL_TIMING): Promise<void> {
  if (!beginPull(id)) return;
  marks.setError(null);
  try {
    await pullModel(id);
  } catch (error) {
    showRefusal(marks, error, 'Download failed', id);
    endPull();
    return;
  }
  const models = await waitUntilListed(id, timing);
  if (models === null) {
    const message = notArrivedText(id, timing);
    showRefusal(marks, new Error(message), 'Download failed', id);
    if (!marks.isShown()) toast.error(message, { duration: 8000 });
    endPull();
    return;
  }
  marks.setJustDownloaded(id);
  log('info', `Downloaded ${id}`);
  const store = useAppStore.getState();
  store.setModels(models);
  store.setSelectedModel(id);
  if (!marks.isShown()) toast.success(`Downloaded ${id} successfully`);
  endPull();
}

/** Deletes `id`; a deleted selection moves to the first other model. A refusal shows. */
export async function deleteInstalledModel(id: string, marks: PaletteMarks): Promise<void> {
  marks.setDeleting(id);
  const before = useAppStore.getState().models;
  try {
    await deleteModel(id);
  } catch (error) {
    showRefusal(marks, error, 'Delete failed', id);
    marks.setDeleting(null);
    return;
  }
  log('info', `Deleted ${id}`);
  await refreshModelList();
  const store = useAppStore.getState();
  if (store.selectedModel === id) {
    const next = before.find((model) => model.id !== id);
    if (next) store.setSelectedModel(next.id);
  }
  marks.setDeleting(null);
}

/** Stores (or with "" removes) a provider's key, then reloads the list the keys may change. */
export async function saveKeyAndRefresh(provider: CloudProvider, value: string): Promise<void> {
  const kept = await saveProviderKey(provider, value);
  if (kept) {
    log('info', `${provider.name} API key ${value ? 'saved' : 'removed'}. Refreshing model list…`);
  } else {
    log('error', `${provider.name} API key could not be stored`);
    toast.error(STORAGE_WRITE_FAILED_TEXT, { id: 'storage-write-failed' });
  }
  await refreshModelList();
}
