import { ApiKeyInput } from './ApiKeyInput';
import { cloudProviders } from './cloud-providers';
import { SettingRow, SettingsSection } from './SettingsSection';

export function ApiKeysCard() {
  return (
    <SettingsSection title="API Keys">
      {cloudProviders.map((provider) => (
        <SettingRow key={provider.storageKey} label={provider.label} description={provider.description}>
          <ApiKeyInput label={provider.label} slot={provider} placeholder={provider.placeholder} />
        </SettingRow>
      ))}
    </SettingsSection>
  );
}
