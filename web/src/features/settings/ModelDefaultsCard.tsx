import { useAppStore } from '../../store';
import { Slider } from './controls';
import { keepSettings } from './keep-settings';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useFlashSaved } from './use-flash-saved';

const rows = [
  { name: 'temperature', label: 'Temperature', min: 0, max: 2, step: 0.1 },
  { name: 'maxTokens', label: 'Max tokens', min: 256, max: 32768, step: 256 },
] as const;

export function ModelDefaultsCard() {
  const flashSaved = useFlashSaved();
  const values = { temperature: useAppStore((s) => s.settings.temperature), maxTokens: useAppStore((s) => s.settings.maxTokens) };

  return (
    <SettingsSection title="Model Defaults">
      {rows.map(({ name, label, min, max, step }) => (
        <SettingRow key={name} label={label} description={String(values[name])}>
          <Slider
            label={label}
            value={values[name]}
            min={min}
            max={max}
            step={step}
            onChange={(value) => keepSettings({ [name]: value }) && flashSaved()}
          />
        </SettingRow>
      ))}
    </SettingsSection>
  );
}
