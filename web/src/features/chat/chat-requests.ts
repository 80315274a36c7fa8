// The chat's two streamed requests: the model chat and Deep Research.
import {
  cloudKeysHeaderValue,
  getAuthHeaders,
  resolveApiBase,
  resolveResearchBase,
  type CloudApiKeys,
} from '../../lib/api';
import { readChatStream, readResearchStream, type ChatStreamItem, type ResearchEvent } from '../../lib/streams';

const CLOUD_KEY_STORAGE: Array<[keyof CloudApiKeys, string]> = [
  ['openai', 'Kavelund-openai-key'],
  ['anthropic', 'Kavelund-anthropic-key'],
  ['google', 'Kavelund-gemini-key'],
  ['openrouter', 'Kavelund-openrouter-key'],
];

export function getCloudApiKeys(): CloudApiKeys {
  const keys: CloudApiKeys = {};
  try {
    for (const [member, storageKey] of CLOUD_KEY_STORAGE) {
      const value = window.localStorage.getItem(storageKey);
      if (value) keys[member] = value;
    }
  } catch (error) {
    console.error('[getCloudApiKeys] Error reading API keys from localStorage:', error);
  }
  return keys;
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
  const response = await fetch(`${resolveApiBase()}/v1/chat/completions`, {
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
  const response = await fetch(`${resolveResearchBase()}/api/research`, {
    method: 'POST',
    headers: getAuthHeaders({ 'Content-Type': 'application/json' }),
    body: JSON.stringify({ query }),
    signal,
  });
  if (!response.ok) throw new Error(`Research request failed: ${response.status}`);
  if (!response.body) throw new Error('Response has no body');
  yield* readResearchStream(response.body);
}
