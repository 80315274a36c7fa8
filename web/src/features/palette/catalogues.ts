// The palette's two built-in lists: local models worth suggesting, and the
// cloud providers whose key unlocks their models.
import type { CloudKeySlot } from '../../lib/api';

export interface CatalogModel {
  id: string;
  size: string;
  desc: string;
}

export const modelCatalog: readonly CatalogModel[] = [
  { id: 'llama3.2:1b', size: '~1.3 GB', desc: 'Llama 3.2 1B — blazing fast, instant responses' },
  { id: 'llama3.2:3b', size: '~2 GB', desc: 'Llama 3.2 3B — ultra-fast, general reasoning' },
  { id: 'qwen2.5-coder:7b', size: '~4.7 GB', desc: 'Qwen 2.5 Coder 7B — fast code specialist' },
  { id: 'deepseek-coder:6.7b', size: '~3.8 GB', desc: 'DeepSeek Coder 6.7B — fast code specialist' },
];

export interface CloudModel {
  id: string;
  desc: string;
}

export interface CloudProvider extends CloudKeySlot {
  name: string;
  models: readonly CloudModel[];
}

export const cloudProviders: readonly CloudProvider[] = [
  {
    name: 'OpenAI',
    envKey: 'OPENAI_API_KEY',
    storageKey: 'Kavelund-openai-key',
    models: [
      { id: 'gpt-4o', desc: 'GPT-4o — fast, multimodal' },
      { id: 'gpt-4o-mini', desc: 'GPT-4o Mini — cheap, fast' },
      { id: 'o3-mini', desc: 'o3-mini — reasoning' },
    ],
  },
  {
    name: 'Anthropic',
    envKey: 'ANTHROPIC_API_KEY',
    storageKey: 'Kavelund-anthropic-key',
    models: [
      { id: 'claude-sonnet-4-6', desc: 'Claude 3.5 Sonnet — balanced' },
      { id: 'claude-opus-4-6', desc: 'Claude 4.6 Opus — most capable' },
      { id: 'claude-haiku-4-5', desc: 'Claude 4.5 Haiku — fastest' },
    ],
  },
  {
    name: 'Google',
    envKey: 'GEMINI_API_KEY',
    storageKey: 'Kavelund-gemini-key',
    models: [
      { id: 'gemini-3.1-pro', desc: 'Gemini 3.1 Pro — balanced' },
      { id: 'gemini-3.6-flash', desc: 'Gemini 3.6 Flash — fast' },
      { id: 'gemini-2.5-flash', desc: 'Gemini 2.5 Flash — experimental' },
    ],
  },
  {
    name: 'OpenRouter',
    envKey: 'OPENROUTER_API_KEY',
    storageKey: 'Kavelund-openrouter-key',
    models: [
      { id: 'openrouter/auto', desc: 'Auto — best model for the task' },
      { id: 'openrouter/deepseek/deepseek-r1:free', desc: 'DeepSeek R1 Free' },
      { id: 'openrouter/meta-llama/llama-3.3-70b-instruct:free', desc: 'Llama 3.3 70B Free' },
    ],
  },
];
