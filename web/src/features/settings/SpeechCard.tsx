import { useAppStore } from '../../store';
import { AccentButton, Dot, PlainButton, SavedNote, Select, Switch, type Choice } from './controls';
import { keepSettings } from './keep-settings';
import { SecretInput } from './SecretInput';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useFlashSaved } from './use-flash-saved';
import { useSpeechSettings, type SpeechBackend } from './use-speech-settings';

const backends: ReadonlyArray<Choice<SpeechBackend>> = [
  { value: 'none', label: 'None (disabled)' },
  { value: 'openai', label: 'OpenAI Whisper' },
  { value: 'ollama', label: 'Ollama (coming soon)' },
];

function statusOf(available: boolean | null): [string, string] {
  if (available === null) return ['Checking...', 'var(--color-text-tertiary)'];
  return available ? ['Available', 'var(--color-success)'] : ['Not configured', 'var(--color-text-tertiary)'];
}

export function SpeechCard() {
  const flashSaved = useFlashSaved();
  const speechEnabled = useAppStore((s) => s.settings.speechEnabled);
  const speech = useSpeechSettings();
  const [statusText, statusColor] = statusOf(speech.available);

  return (
    <SettingsSection title="Speech">
      <SettingRow label="Speech-to-Text" description="Enable microphone input for voice dictation">
        <Switch
          label="Speech-to-Text"
          on={speechEnabled}
          onToggle={() => keepSettings({ speechEnabled: !speechEnabled }) && flashSaved()}
        />
      </SettingRow>
      <SettingRow label="Backend" description="Speech transcription engine">
        <Select label="Speech backend" value={speech.backend} choices={backends} onChange={speech.setBackend} className="w-56" />
        <PlainButton onClick={() => void speech.saveConfig()}>Save</PlainButton>
      </SettingRow>
      {speech.backend === 'openai' && (
        <SettingRow label="OpenAI API Key" description="For Whisper speech transcription">
          <SecretInput label="Speech OpenAI API key" value={speech.openaiKey} placeholder="sk-..." onChange={speech.setOpenaiKey} />
          <AccentButton onClick={speech.saveKey}>Save</AccentButton>
          <SavedNote shown={speech.saved} />
        </SettingRow>
      )}
      <SettingRow label="Backend status" description="Current speech transcription status">
        <span className="inline-flex items-center gap-1.5 text-sm" style={{ color: statusColor }}>
          <Dot color={statusColor} />
          {statusText}
        </span>
      </SettingRow>
    </SettingsSection>
  );
}
