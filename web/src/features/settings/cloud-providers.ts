import type { CloudKeySlot } from '../../lib/api';
import { STORAGE_KEYS } from '../../store';

interface CloudProvider extends CloudKeySlot {
  label: string;
  description: string;
  placeholder: string;
}

/** The four cloud providers whose keys the page keeps, in the order shown. */
export const cloudProviders: readonly CloudProvider[] = [
  { label: 'OpenAI', description: 'GPT-4, GPT-3.5, etc.', envKey: 'OPENAI_API_KEY', storageKey: STORAGE_KEYS.openaiKey, placeholder: 'sk-...' },
  { label: 'Anthropic', description: 'Claude models', envKey: 'ANTHROPIC_API_KEY', storageKey: STORAGE_KEYS.anthropicKey, placeholder: 'sk-ant-...' },
  { label: 'Google', description: 'Gemini models', envKey: 'GEMINI_API_KEY', storageKey: STORAGE_KEYS.geminiKey, placeholder: 'AIza...' },
  { label: 'OpenRouter', description: 'Multi-provider routing', envKey: 'OPENROUTER_API_KEY', storageKey: STORAGE_KEYS.openrouterKey, placeholder: 'sk-or-...' },
];
