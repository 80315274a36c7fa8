// Model list, pull, delete and warm-up.
import { invokeCommand } from '../bridge';
import type { ModelInfo } from '../records';
import { apiFetch, isCloudModel, isDesktopShell, readJson, statusError } from './core';

const OLLAMA_GENERATE_URL = 'http://127.0.0.1:11434/api/generate';
const PRELOAD_TIMEOUT_MS = 120_000;

export async function listModels(): Promise<ModelInfo[]> {
  const response = await apiFetch('/v1/models');
  if (!response.ok) throw statusError('Failed to fetch models', response.status);
  const body = await readJson<{ data?: ModelInfo[] }>(response, 'Failed to fetch models');
  return body.data ?? [];
}

/**
 * What a refusal says: its body when that is plain text, else the status text
 * (an empty body or a page of markup is no message for the error line).
 */
async function refusalText(response: Response): Promise<string> {
  let text = '';
  try {
    text = (await response.text()).trim();
  } catch {
    // Unreadable: the status speaks.
  }
  const markup = /html|xml/i.test(response.headers.get('Content-Type') ?? '') || text.startsWith('<');
  if (text !== '' && !markup) return text;
  return response.statusText || String(response.status);
}

/** Starts a pull on the server; answers its job id ("" when it gave none). */
export async function pullModel(model: string): Promise<string> {
  const response = await apiFetch('/v1/models/pull', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ model }),
  });
  if (!response.ok) throw new Error(`Failed to pull model: ${await refusalText(response)}`);
  try {
    const body = JSON.parse(await response.text()) as { job_id?: unknown };
    return typeof body.job_id === 'string' ? body.job_id : '';
  } catch {
    return '';
  }
}

/**
 * Removes a local model. The desktop program is asked first; it has no such
 * command today, so its refusal falls back to the server's own request.
 */
export async function deleteModel(name: string): Promise<void> {
  if (isDesktopShell()) {
    try {
      await invokeCommand('delete_ollama_model', { modelName: name });
      return;
    } catch {
      // Fall through to the request.
    }
  }
  const response = await apiFetch(`/v1/models/${encodeURIComponent(name)}`, { method: 'DELETE' });
  if (!response.ok) throw new Error(`Failed to delete model: ${await refusalText(response)}`);
}

/** Loads a local model into the engine's memory ahead of the first request. */
export async function preloadModel(model: string): Promise<void> {
  if (isCloudModel(model)) return;
  let response: Response;
  try {
    response = await fetch(OLLAMA_GENERATE_URL, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ model, prompt: '', keep_alive: '5m' }),
      signal: AbortSignal.timeout(PRELOAD_TIMEOUT_MS),
    });
  } catch (error) {
    if (error instanceof DOMException && error.name === 'TimeoutError') {
      throw new Error('Model load timed out (120s)');
    }
    throw error;
  }
  if (!response.ok) throw statusError('Preload failed', response.status);
}
