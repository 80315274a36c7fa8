import { Check } from 'lucide-react';
import { AboutCard } from './AboutCard';
import { ApiKeysCard } from './ApiKeysCard';
import { AppearanceCard } from './AppearanceCard';
import { ConnectionCard } from './ConnectionCard';
import { DataCard } from './DataCard';
import { InferenceSourceCard } from './InferenceSourceCard';
import { MemoryCard } from './MemoryCard';
import { ModelDefaultsCard } from './ModelDefaultsCard';
import { ModelsCard } from './ModelsCard';
import { SpeechCard } from './SpeechCard';
import { ToolsCard } from './ToolsCard';
import { UpdatesCard } from './UpdatesCard';
import { FlashSavedContext } from './use-flash-saved';
import { useTimedFlag } from './use-timed-flag';

/** The settings route: twelve cards in a fixed order. */
export function SettingsPage() {
  const [savedShown, flashSaved] = useTimedFlag(1500);

  return (
    <div className="h-full overflow-y-auto">
      <div className="mx-auto flex w-full max-w-[42rem] flex-col gap-3 px-6 py-6">
        <header>
          <div className="flex items-center justify-between">
            <h1 className="text-xl font-semibold" style={{ color: 'var(--color-text)' }}>
              Settings
            </h1>
            {savedShown && (
              <span
                role="status"
                className="inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs"
                style={{ color: 'var(--color-success)', background: 'var(--color-accent-subtle)' }}
              >
                <Check size={12} /> Saved
              </span>
            )}
          </div>
          <p className="mt-1 text-sm" style={{ color: 'var(--color-text-secondary)' }}>
            App preferences — appearance, model defaults, keyboard shortcuts, and data management.
          </p>
        </header>
        <FlashSavedContext.Provider value={flashSaved}>
          <AppearanceCard />
          <ConnectionCard />
          <InferenceSourceCard />
          <ModelsCard />
          <ApiKeysCard />
          <ToolsCard />
          <MemoryCard />
          <ModelDefaultsCard />
          <SpeechCard />
          <DataCard />
          <UpdatesCard />
          <AboutCard />
        </FlashSavedContext.Provider>
      </div>
    </div>
  );
}
