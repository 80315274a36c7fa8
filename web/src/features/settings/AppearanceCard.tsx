import { Monitor, Moon, Sun, type LucideIcon } from 'lucide-react';
import { useAppStore, type FontSizeSetting, type ThemeSetting } from '../../store';
import { Select, type Choice } from './controls';
import { keepSettings } from './keep-settings';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useFlashSaved } from './use-flash-saved';

export const themeOptions: ReadonlyArray<{ value: ThemeSetting; label: string; icon: LucideIcon }> = [
  { value: 'light', label: 'Light', icon: Sun },
  { value: 'dark', label: 'Dark', icon: Moon },
  { value: 'system', label: 'System', icon: Monitor },
];

const fontSizes: ReadonlyArray<Choice<FontSizeSetting>> = [
  { value: 'small', label: 'Small' },
  { value: 'default', label: 'Default' },
  { value: 'large', label: 'Large' },
];

export function AppearanceCard() {
  const theme = useAppStore((s) => s.settings.theme);
  const fontSize = useAppStore((s) => s.settings.fontSize);
  const flashSaved = useFlashSaved();

  const change = (partial: { theme?: ThemeSetting; fontSize?: FontSizeSetting }) => {
    if (keepSettings(partial)) flashSaved();
  };

  return (
    <SettingsSection title="Appearance">
      <SettingRow label="Theme" description="Choose how ORVIK AI Rodozererazu looks">
        <div role="radiogroup" aria-label="Theme" className="flex gap-0.5 rounded-lg p-0.5" style={{ background: 'var(--color-bg-tertiary)' }}>
          {themeOptions.map(({ value, label, icon: Icon }) => {
            const current = theme === value;
            return (
              <button
                key={value}
                type="button"
                role="radio"
                aria-checked={current}
                onClick={() => change({ theme: value })}
                className="inline-flex items-center gap-1.5 rounded-md px-2.5 py-1 text-xs"
                style={
                  current
                    ? { background: 'var(--color-surface)', color: 'var(--color-text)', boxShadow: 'var(--shadow-sm)' }
                    : { color: 'var(--color-text-tertiary)' }
                }
              >
                <Icon size={13} />
                {label}
              </button>
            );
          })}
        </div>
      </SettingRow>
      <SettingRow label="Font size">
        <Select label="Font size" value={fontSize} choices={fontSizes} onChange={(value) => change({ fontSize: value })} />
      </SettingRow>
    </SettingsSection>
  );
}
