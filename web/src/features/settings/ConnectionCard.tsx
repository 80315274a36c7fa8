import { useState } from 'react';
import { useAppStore } from '../../store';
import { Dot, NotSaved, Switch, TextInput } from './controls';
import { isUsableApiAddress } from './api-address';
import { keepSettings } from './keep-settings';
import { SecretInput } from './SecretInput';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useConnectionState } from './use-connection-state';
import { useFlashSaved } from './use-flash-saved';

function HealthText({ healthy }: { healthy: boolean | null }) {
  const [text, color] =
    healthy === null
      ? ['Checking...', 'var(--color-text-tertiary)']
      : healthy
        ? ['Connected', 'var(--color-success)']
        : ['Disconnected', 'var(--color-error)'];
  return (
    <span className="inline-flex items-center gap-1.5 text-sm" style={{ color }}>
      <Dot color={color} />
      {text}
    </span>
  );
}

export function ConnectionCard() {
  const flashSaved = useFlashSaved();
  const serverInfo = useAppStore((s) => s.serverInfo);
  const apiKey = useAppStore((s) => s.settings.apiKey);
  // The typed address; it reaches the settings only once it is a usable address.
  const [address, setAddress] = useState(() => useAppStore.getState().settings.apiUrl);
  const { healthy, allowInternet, policyFailure, toggleInternet } = useConnectionState(flashSaved);
  const addressUsable = isUsableApiAddress(address);

  const typeAddress = (text: string) => {
    setAddress(text);
    if (isUsableApiAddress(text) && keepSettings({ apiUrl: text })) flashSaved();
  };

  const typeKey = (text: string) => {
    if (keepSettings({ apiKey: text })) flashSaved();
  };

  return (
    <SettingsSection title="Connection">
      <SettingRow label="Server status" description={serverInfo ? `${serverInfo.engine} / ${serverInfo.model}` : 'Not connected'}>
        <HealthText healthy={healthy} />
      </SettingRow>
      <SettingRow
        label="API URL"
        description={
          addressUsable ? (
            'Set if backend runs on a different port or host'
          ) : (
            <span style={{ color: 'var(--color-warning)' }}>Not a complete address yet; requests keep the last valid one</span>
          )
        }
      >
        <TextInput label="API URL" value={address} placeholder="http://localhost:8000" onChange={typeAddress} invalid={!addressUsable} />
      </SettingRow>
      <SettingRow label="API key" description="Required only if the server was started with an API key">
        <SecretInput label="API key" value={apiKey} placeholder="Kavelund_API_KEY" onChange={typeKey} className="w-56" />
      </SettingRow>
      <SettingRow
        label="Allow external internet"
        description={
          policyFailure === null ? (
            'Enable outbound calls to cloud providers (OpenAI, Anthropic, Google, etc.)'
          ) : (
            <NotSaved reason={policyFailure} />
          )
        }
      >
        <Switch label="Allow external internet" on={allowInternet === true} onToggle={() => void toggleInternet()} />
      </SettingRow>
    </SettingsSection>
  );
}
