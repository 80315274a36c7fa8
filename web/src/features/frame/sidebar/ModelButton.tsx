import { Cpu, LoaderCircle } from 'lucide-react';
import { useAppStore } from '../../../store';

/** Opens the model palette and names what the next message will use. */
export function ModelButton() {
  const modelLoading = useAppStore((s) => s.modelLoading);
  const deepResearch = useAppStore((s) => s.deepResearch);
  const selectedModel = useAppStore((s) => s.selectedModel);
  const serverModel = useAppStore((s) => s.serverInfo?.model);
  const label = deepResearch ? 'Deep Research' : selectedModel || serverModel || 'Select model';

  return (
    <button
      type="button"
      onClick={() => useAppStore.getState().setCommandPaletteOpen(true)}
      className="mx-2 flex items-center gap-2 rounded-md border px-2.5 py-2 text-left hover:bg-[var(--color-bg-tertiary)]"
      style={{ borderColor: 'var(--color-border)' }}
    >
      {modelLoading ? (
        <LoaderCircle size={15} className="shrink-0 animate-spin" style={{ color: 'var(--color-accent)' }} />
      ) : (
        <Cpu size={15} className="shrink-0" style={{ color: 'var(--color-text-secondary)' }} />
      )}
      <span className="flex min-w-0 flex-1 flex-col">
        <span
          data-testid="model-label"
          className="truncate text-sm"
          style={{ color: deepResearch ? 'var(--color-accent)' : 'var(--color-text)' }}
        >
          {label}
        </span>
        {modelLoading && (
          <span className="text-[11px]" style={{ color: 'var(--color-text-tertiary)' }}>
            Loading model...
          </span>
        )}
      </span>
      {!modelLoading && (
        <kbd className="font-mono text-[11px]" style={{ color: 'var(--color-text-tertiary)' }}>
          ⌘K
        </kbd>
      )}
    </button>
  );
}
