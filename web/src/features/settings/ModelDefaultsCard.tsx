import { useAppStore } from '../../store';
import { Slider } from './controls';
import { keepSettings } from './keep-settings';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useFlashSaved } from './use-flash-saved';

export function ModelDefaultsCard() {
  const flashSaved = useFlashSaved();
  const temperature = useAppStore((s) => s.settings.temperature);
  const maxTokens = useAppStore((s) => s.settings.maxTokens);

  return (
    <SettingsSection title="Model Defaults">
      <SettingRow label="Temperature" description={String(temperature)}>
        <Slider
          label="Temperature"
          value={temperature}
          min={0}
          max={2}
          step={0.1}
          onChange={(value) => keepSettings({ temperature: value }) && flashSaved()}
        />
      </SettingRow>
      <SettingRow label="Max tokens" description={String(maxTokens)}>
        <Slider
          label="Max tokens"
          value={maxTokens}
          min={256}
          max={32768}
          step={256}
          onChange={(value) => keepSettings({ maxTokens: Math.round(value) }) && flashSaved()}
        />
      </SettingRow>
    </SettingsSection>
  );
}
