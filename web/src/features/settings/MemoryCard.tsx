import { Brain } from 'lucide-react';
import { useEffect, useState } from 'react';
import { getMemoryStatus, type MemoryStatus } from '../../lib/api';
import { Select, Slider, Switch } from './controls';
import {
  memoryBackends,
  memoryRanges,
  readMemorySettings,
  storeMemoryBackend,
  storeMemoryEnabled,
  storeMemoryNumber,
  type MemoryBackend,
  type MemoryNumber,
} from './memory-settings';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useFlashSaved } from './use-flash-saved';

const backendChoices = memoryBackends.map((value) => ({ value, label: value }));

function useMemoryStatus(): MemoryStatus | null {
  const [status, setStatus] = useState<MemoryStatus | null>(null);
  useEffect(() => {
    let alive = true;
    getMemoryStatus()
      .then((answer) => alive && setStatus(answer))
      .catch(() => alive && setStatus(null));
    return () => {
      alive = false;
    };
  }, []);
  return status;
}

const sliderRows: ReadonlyArray<{ name: MemoryNumber; label: string }> = [
  { name: 'topK', label: 'Results to inject' },
  { name: 'minScore', label: 'Min relevance score' },
  { name: 'maxTokens', label: 'Max context tokens' },
];

export function MemoryCard() {
  const flashSaved = useFlashSaved();
  const status = useMemoryStatus();
  const [settings, setSettings] = useState(readMemorySettings);
  const entries = status ? String(status.entries ?? 0) : '';

  const setEnabled = () => {
    const enabled = !settings.enabled;
    setSettings({ ...settings, enabled });
    if (storeMemoryEnabled(enabled)) flashSaved();
  };
  const setBackend = (backend: MemoryBackend) => {
    setSettings({ ...settings, backend });
    if (storeMemoryBackend(backend)) flashSaved();
  };
  const setNumber = (name: MemoryNumber, value: number) => {
    setSettings({ ...settings, [name]: value });
    if (storeMemoryNumber(name, value)) flashSaved();
  };

  return (
    <SettingsSection title="Memory">
      <SettingRow
        label="Memory status"
        description={status ? `${String(status.backend)} backend — ${entries} entries` : 'Unable to reach memory service'}
      >
        <span className="inline-flex items-center gap-1.5 text-sm" style={{ color: 'var(--color-text-secondary)' }}>
          <Brain size={15} style={{ color: status ? 'var(--color-accent)' : 'var(--color-text-tertiary)' }} />
          {status ? `${entries} entries` : 'Unavailable'}
        </span>
      </SettingRow>
      <SettingRow label="Use memory context" description="Automatically inject relevant memories into conversations">
        <Switch label="Use memory context" on={settings.enabled} onToggle={setEnabled} />
      </SettingRow>
      <SettingRow label="Memory backend" description="Which retrieval engine to use">
        <Select label="Memory backend" value={settings.backend} choices={backendChoices} onChange={setBackend} />
      </SettingRow>
      {sliderRows.map(({ name, label }) => {
        const { min, max, step } = memoryRanges[name];
        return (
          <SettingRow key={name} label={label} description={String(settings[name])}>
            <Slider label={label} value={settings[name]} min={min} max={max} step={step} onChange={(value) => setNumber(name, value)} />
          </SettingRow>
        );
      })}
    </SettingsSection>
  );
}
