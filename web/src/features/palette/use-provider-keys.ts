import { useState } from 'react';
import { readProviderKey } from '../../lib/api';
import { cloudProviders, type CloudProvider } from './catalogues';
import { saveKeyAndRefresh } from './model-actions';

/**
 * One provider's key field. A stored key is never put back into the field:
 * the field starts empty and the stored key shows only masked beside it.
 */
export interface ProviderKeyField {
  stored: string;
  draft: string;
  edited: boolean;
}

/** The key that decides whether the provider counts as connected: what the field holds now. */
export function currentKey(field: ProviderKeyField): string {
  return field.edited ? field.draft : field.stored;
}

export interface ProviderKeys {
  fields: Record<string, ProviderKeyField>;
  type(provider: CloudProvider, text: string): void;
  /** Leaving the field saves what it holds, edited or not. */
  commit(provider: CloudProvider): void;
  remove(provider: CloudProvider): void;
}

function readFields(): Record<string, ProviderKeyField> {
  return Object.fromEntries(
    cloudProviders.map((provider) => [provider.name, { stored: readProviderKey(provider), draft: '', edited: false }]),
  );
}

export function useProviderKeys(): ProviderKeys {
  const [fields, setFields] = useState(readFields);
  const save = (provider: CloudProvider, value: string) => {
    setFields((all) => ({ ...all, [provider.name]: { stored: value, draft: '', edited: false } }));
    void saveKeyAndRefresh(provider, value);
  };
  return {
    fields,
    type: (provider, text) => setFields((all) => ({ ...all, [provider.name]: { ...all[provider.name]!, draft: text, edited: true } })),
    commit: (provider) => {
      const field = fields[provider.name];
      if (field) save(provider, currentKey(field));
    },
    remove: (provider) => save(provider, ''),
  };
}
