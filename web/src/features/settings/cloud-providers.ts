import { STORAGE_KEYS } from '../../store';

/** The four cloud providers whose keys the page keeps, in the order shown. */
export const cloudProviders = [
  { label: 'OpenAI', description: 'GPT-4, GPT-3.5, etc.', storageKey: STORAGE_KEYS.openaiKey, placeholder: 'sk-...' },
  { label: 'Anthropic', description: 'Claude models', storageKey: STORAGE_KEYS.anthropicKey, placeholder: 'sk-ant-...' },
  { label: 'Google', description: 'Gemini models', storageKey: STORAGE_KEYS.geminiKey, placeholder: 'AIza...' },
  { label: 'OpenRouter', description: 'Multi-provider routing', storageKey: STORAGE_KEYS.openrouterKey, placeholder: 'sk-or-...' },
] as const;
