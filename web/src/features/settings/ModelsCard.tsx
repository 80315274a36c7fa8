import { cloudProviders } from './cloud-providers';
import { KeyStatusDot } from './KeyStatusDot';
import { LocalModelsList } from './LocalModelsList';
import { SettingRow, SettingsSection } from './SettingsSection';

export function ModelsCard() {
  return (
    <SettingsSection title="Models">
      <SettingRow label="Local models (Ollama)" description="Models available for local inference">
        <LocalModelsList />
      </SettingRow>
      <p className="py-2 text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
        Run{' '}
        <code className="rounded px-1 font-mono" style={{ background: 'var(--color-bg-tertiary)', color: 'var(--color-text)' }}>
          ollama pull &lt;model-name&gt;
        </code>{' '}
        in your terminal to add more models
      </p>
      <SettingRow label="Cloud providers" description="Green dot means API key is configured">
        <div className="flex flex-wrap gap-3">
          {cloudProviders.map((provider) => (
            <KeyStatusDot key={provider.storageKey} label={provider.label} storageKey={provider.storageKey} />
          ))}
        </div>
      </SettingRow>
    </SettingsSection>
  );
}
