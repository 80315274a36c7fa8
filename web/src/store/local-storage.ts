// Page-local storage access. Reads never throw (a blocked storage reads as
// empty); writes throw the platform's error so the caller can keep its state.

export const STORAGE_KEYS = {
  conversations: 'Kavelund-conversations',
  settings: 'Kavelund-settings',
  optIn: 'Kavelund-optin',
  displayName: 'Kavelund-display-name',
  email: 'Kavelund-email',
  anonId: 'Kavelund-anon-id',
  optInSeen: 'Kavelund-optin-seen',
  openaiKey: 'Kavelund-openai-key',
  anthropicKey: 'Kavelund-anthropic-key',
  geminiKey: 'Kavelund-gemini-key',
  openrouterKey: 'Kavelund-openrouter-key',
  searchKey: 'Kavelund-search-key',
  searchProvider: 'Kavelund-search-provider',
  memoryEnabled: 'Kavelund-memory-enabled',
  memoryBackend: 'Kavelund-memory-backend',
  memoryTopK: 'Kavelund-memory-top-k',
  memoryMinScore: 'Kavelund-memory-min-score',
  memoryMaxTokens: 'Kavelund-memory-max-tokens',
  speechBackend: 'Kavelund-speech-backend',
  speechOpenaiKey: 'Kavelund-speech-openai-key',
  startupPageSeen: 'Kavelund-startup-page-seen',
  autoUpdateDisabled: 'orvik-auto-update-disabled',
} as const;

export function readKey(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Throws when the storage refuses the write (full, or blocked). */
export function writeKey(key: string, value: string): void {
  window.localStorage.setItem(key, value);
}
