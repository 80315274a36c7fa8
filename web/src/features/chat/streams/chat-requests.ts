// The chat's two streamed requests: the model chat and Deep Research.
import {
  cloudKeysHeaderValue,
  getAuthHeaders,
  readCloudApiKeys,
  resolveApiBase,
  resolveResearchBase,
  serverFetch,
  type CloudApiKeys,
} from '../../../lib/api';
import { readChatStream, readResearchStream, type ChatStreamItem, type ResearchEvent } from '../../../lib/streams';

/** The stored cloud keys, with the chat's own message when storage cannot be read. */
export function getCloudApiKeys(): CloudApiKeys {
  return readCloudApiKeys((error) => {
    console.error('[getCloudApiKeys] Error reading API keys from localStorage:', error);
  });
}

export interface ChatRequestBody {
  model: string;
  messages: Array<{ role: string; content: string }>;
  stream: true;
  temperature: number;
  max_tokens: number;
}

export async function* streamChat(
  body: ChatRequestBody,
  signal: AbortSignal,
): AsyncGenerator<ChatStreamItem, void, undefined> {
  const headers = getAuthHeaders({ 'Content-Type': 'application/json' });
  const cloudKeys = cloudKeysHeaderValue(getCloudApiKeys());
  if (cloudKeys !== undefined) headers.set('X-API-Keys', cloudKeys);
  const response = await serverFetch(`${resolveApiBase()}/v1/chat/completions`, {
    method: 'POST',
    headers,
    body: JSON.stringify(body),
    signal,
  });
  if (!response.ok) throw new Error(`Chat request failed: ${response.status} - ${await response.text()}`);
  if (!response.body) throw new Error('Response has no body');
  yield* readChatStream(response.body);
}

export async function* streamResearch(
  query: string,
  signal: AbortSignal,
): AsyncGenerator<ResearchEvent, void, undefined> {
  const response = await serverFetch(`${resolveResearchBase()}/api/research`, {
    method: 'POST',
    headers: getAuthHeaders({ 'Content-Type': 'application/json' }),
    body: JSON.stringify({ query }),
    signal,
  });
  if (!response.ok) throw new Error(`Research request failed: ${response.status}`);
  if (!response.body) throw new Error('Response has no body');
  yield* readResearchStream(response.body);
}
