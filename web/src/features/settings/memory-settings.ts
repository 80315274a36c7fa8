// The five memory settings: their keys, ranges and defaults.
import { STORAGE_KEYS, readKey } from '../../store';
import { readNumber, store } from './page-storage';

export const memoryBackends = ['sqlite', 'faiss', 'bm25', 'colbert', 'hybrid'] as const;
export type MemoryBackend = (typeof memoryBackends)[number];

export const memoryRanges = {
  topK: { key: STORAGE_KEYS.memoryTopK, min: 1, max: 20, step: 1, fallback: 5, whole: true },
  minScore: { key: STORAGE_KEYS.memoryMinScore, min: 0, max: 1, step: 0.05, fallback: 0.1, whole: false },
  maxTokens: { key: STORAGE_KEYS.memoryMaxTokens, min: 256, max: 8192, step: 256, fallback: 2048, whole: true },
} as const;

export type MemoryNumber = keyof typeof memoryRanges;

export interface MemorySettings {
  enabled: boolean;
  backend: MemoryBackend;
  topK: number;
  minScore: number;
  maxTokens: number;
}

function readRange(name: MemoryNumber): number {
  const { key, fallback, min, max, whole } = memoryRanges[name];
  return readNumber(key, fallback, min, max, whole);
}

export function readMemorySettings(): MemorySettings {
  const backend = readKey(STORAGE_KEYS.memoryBackend);
  return {
    // Every value but "false" counts as on.
    enabled: readKey(STORAGE_KEYS.memoryEnabled) !== 'false',
    backend: memoryBackends.find((name) => name === backend) ?? 'sqlite',
    topK: readRange('topK'),
    minScore: readRange('minScore'),
    maxTokens: readRange('maxTokens'),
  };
}

export function storeMemoryEnabled(enabled: boolean): boolean {
  return store(STORAGE_KEYS.memoryEnabled, enabled ? 'true' : 'false');
}

export function storeMemoryBackend(backend: MemoryBackend): boolean {
  return store(STORAGE_KEYS.memoryBackend, backend);
}

export function storeMemoryNumber(name: MemoryNumber, value: number): boolean {
  return store(memoryRanges[name].key, String(value));
}
