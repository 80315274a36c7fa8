import { useState } from 'react';
import { Cloud, Eye, EyeOff, KeyRound } from 'lucide-react';
import { maskKey } from '../../lib/api';
import { cloudProviders, type CloudProvider } from './catalogues';
import { selectModel } from './model-actions';
import { ActivePill } from './palette-parts';
import { currentKey, useProviderKeys, type ProviderKeyField, type ProviderKeys } from './use-provider-keys';

export function CloudKeys({ selectedModel }: { selectedModel: string }) {
  const keys = useProviderKeys();
  return (
    <div className="flex flex-col gap-3 p-3">
      <p className="text-xs" style={{ color: 'var(--color-text-secondary)' }}>
        Add your API keys to use cloud models. Keys are stored locally on your device only.
      </p>
      {cloudProviders.map((provider) => (
        <ProviderBlock
          key={provider.name}
          provider={provider}
          field={keys.fields[provider.name] ?? { stored: '', draft: '', edited: false }}
          keys={keys}
          selectedModel={selectedModel}
        />
      ))}
    </div>
  );
}

interface ProviderBlockProps {
  provider: CloudProvider;
  field: ProviderKeyField;
  keys: ProviderKeys;
  selectedModel: string;
}

function ProviderBlock({ provider, field, keys, selectedModel }: ProviderBlockProps) {
  const [shown, setShown] = useState(false);
  const hasKey = currentKey(field) !== '';
  // A stored key is only ever shown masked; the eye shows what is being typed.
  const placeholder = !field.edited && field.stored ? maskKey(field.stored) : provider.envKey;
  return (
    <section
      aria-label={provider.name}
      className="rounded-lg border p-3"
      style={{ borderColor: 'var(--color-border)', background: 'var(--color-bg-secondary)' }}
    >
      <div className="mb-2 flex items-center gap-2">
        <Cloud size={15} style={{ color: hasKey ? 'var(--color-success)' : 'var(--color-text-tertiary)' }} />
        <span className="text-sm font-medium" style={{ color: 'var(--color-text)' }}>
          {provider.name}
        </span>
        {hasKey && (
          <span
            className="rounded-full px-2 py-0.5 text-[10px] font-medium"
            style={{ background: 'rgb(34 197 94 / 0.12)', color: 'var(--color-success)' }}
          >
            Connected
          </span>
        )}
      </div>
      <div className="flex items-center gap-2">
        <div
          className="flex min-w-0 flex-1 items-center gap-2 rounded-md border px-2.5 py-1.5"
          style={{ background: 'var(--color-input-bg)', borderColor: 'var(--color-input-border)' }}
          // The field and its eye are one control: moving between them is no leaving.
          onBlur={(event) => {
            if (!event.currentTarget.contains(event.relatedTarget)) keys.commit(provider);
          }}
        >
          <KeyRound size={13} className="shrink-0" style={{ color: 'var(--color-text-tertiary)' }} />
          <input
            type={shown ? 'text' : 'password'}
            value={field.draft}
            onChange={(event) => keys.type(provider, event.target.value)}
            placeholder={placeholder}
            aria-label={`${provider.name} API key`}
            autoComplete="off"
            spellCheck={false}
            className="min-w-0 flex-1 bg-transparent font-mono text-xs outline-none placeholder:text-[var(--color-text-tertiary)]"
            style={{ color: 'var(--color-text)' }}
          />
          <button
            type="button"
            aria-label={shown ? 'Hide key' : 'Show key'}
            // A press keeps the focus in the field, so typing goes on where it was.
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => setShown(!shown)}
            className="shrink-0 rounded p-0.5"
            style={{ color: 'var(--color-text-tertiary)' }}
          >
            {shown ? <EyeOff size={13} /> : <Eye size={13} />}
          </button>
        </div>
        {hasKey && (
          <button
            type="button"
            onClick={() => keys.remove(provider)}
            className="shrink-0 rounded-md border px-2.5 py-1.5 text-xs hover:bg-[var(--color-bg-tertiary)]"
            style={{ borderColor: 'var(--color-border)', color: 'var(--color-text-secondary)' }}
          >
            Remove
          </button>
        )}
      </div>
      {hasKey && (
        <div className="mt-2 flex flex-col gap-1">
          {provider.models.map((model) => (
            <button
              key={model.id}
              type="button"
              onClick={() => void selectModel(model.id)}
              className="flex items-center gap-2 rounded-md px-2 py-1.5 text-left hover:bg-[var(--color-bg-tertiary)]"
            >
              <Cloud size={13} className="shrink-0" style={{ color: 'var(--color-text-tertiary)' }} />
              <span className="text-sm" style={{ color: model.id === selectedModel ? 'var(--color-accent)' : 'var(--color-text)' }}>
                {model.id}
              </span>
              <span className="min-w-0 flex-1 truncate text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
                {model.desc}
              </span>
              {model.id === selectedModel && <ActivePill />}
            </button>
          ))}
        </div>
      )}
    </section>
  );
}
