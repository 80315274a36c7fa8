// Pasted text and files into the knowledge base. Plain requests against the
// API base: these two carry no Authorization or cloud-key headers.
import { readJson, resolveApiBase, serverFetch } from '../../../lib/api';

export const ACCEPTED_UPLOAD_TYPES = '.txt,.md,.pdf,.docx,.csv';

const plural = (n: number, word: string): string => `${n} ${word}${n === 1 ? '' : 's'}`;

async function failureText(response: Response): Promise<string> {
  let detail = '';
  try {
    const body: unknown = await response.json();
    const member = typeof body === 'object' && body !== null ? (body as { detail?: unknown }).detail : undefined;
    detail = typeof member === 'string' ? member : '';
  } catch {
    detail = response.statusText;
  }
  return detail || `Upload failed: ${response.status}`;
}

async function send(path: string, init: RequestInit): Promise<number> {
  const response = await serverFetch(resolveApiBase() + path, { method: 'POST', ...init });
  if (!response.ok) throw new Error(await failureText(response));
  const body = await readJson(response, 'Upload failed');
  const chunks = typeof body === 'object' && body !== null ? (body as { chunks_added?: unknown }).chunks_added : undefined;
  return typeof chunks === 'number' ? chunks : 0;
}

/** Resolves with the success line. */
export async function ingestText(title: string, content: string): Promise<string> {
  const chunks = await send('/v1/connectors/upload/ingest', {
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ title: title.trim(), content }),
  });
  return `Added ${plural(chunks, 'chunk')} to knowledge base`;
}

/** Resolves with the success line. */
export async function ingestFiles(files: readonly File[], title: string): Promise<string> {
  const form = new FormData();
  for (const file of files) form.append('files', file);
  if (title.trim() !== '') form.append('title', title.trim());
  const chunks = await send('/v1/connectors/upload/ingest/files', { body: form });
  return `Added ${plural(chunks, 'chunk')} from ${plural(files.length, 'file')}`;
}
