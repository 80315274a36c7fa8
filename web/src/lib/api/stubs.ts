// Operations the server does not offer yet. They make no request, so the
// screens that use them show the same outcome every time.

export interface Approval {
  id: string;
  [member: string]: unknown;
}

const notImplemented = (): Promise<never> => Promise.reject(new Error('Not implemented'));

export function listApprovals(): Promise<Approval[]> {
  return Promise.resolve([]);
}

export function approveAction(_id: string): Promise<void> {
  return Promise.resolve();
}

export function denyAction(_id: string): Promise<void> {
  return Promise.resolve();
}

export interface MemoryStatus {
  [member: string]: unknown;
}

export function getMemoryStatus(): Promise<MemoryStatus> {
  return notImplemented();
}

export function searchMemory(_query: string, _options?: Record<string, unknown>): Promise<unknown[]> {
  return Promise.resolve([]);
}

/** The server keeps no stored text yet: `storeMemory` succeeds and keeps nothing. */
export const storeMemoryAvailable = false;

export function storeMemory(_text: string, _options?: Record<string, unknown>): Promise<void> {
  return Promise.resolve();
}

export function indexFolder(_path: string): Promise<{ chunks_indexed: number }> {
  return notImplemented();
}

export function loadInferenceSource(): Promise<Partial<InferenceSource>> {
  return notImplemented();
}

export type InferenceEngine = 'lmstudio' | 'vllm' | 'sglang' | 'llamacpp' | 'mlx';

export type InferenceSource =
  | { kind: 'ollama' }
  | { kind: 'custom'; host: string; model: string; engine: InferenceEngine; apiKey?: string };

export const INFERENCE_SOURCE_NOT_KEPT = 'Not saved: this version always runs models through the bundled Ollama.';

/** Nothing keeps the choice yet, so the save says so instead of pretending. */
export function saveInferenceSource(_source: InferenceSource): Promise<void> {
  return Promise.reject(new Error(INFERENCE_SOURCE_NOT_KEPT));
}

export function registerSendblueWebhook(_apiKey: string, _apiSecret: string, _webhookUrl: string): Promise<unknown> {
  return notImplemented();
}

export function getSendblueStatus(): Promise<unknown> {
  return notImplemented();
}
