import type { PaletteTab } from './palette-keys';

function Key({ children }: { children: string }) {
  return (
    <kbd
      className="rounded border px-1 font-mono text-[10px]"
      style={{ borderColor: 'var(--color-border)', background: 'var(--color-bg-secondary)', color: 'var(--color-text-secondary)' }}
    >
      {children}
    </kbd>
  );
}

export function PaletteFooter({ tab }: { tab: PaletteTab }) {
  return (
    <div
      className="flex items-center gap-3 border-t px-3 py-2 text-[11px]"
      style={{ borderColor: 'var(--color-border)', color: 'var(--color-text-tertiary)' }}
    >
      {tab === 'installed' && (
        <>
          <span className="flex items-center gap-1">
            <Key>↑↓</Key> Navigate
          </span>
          <span className="flex items-center gap-1">
            <Key>Enter</Key> Select
          </span>
          <span className="flex items-center gap-1">
            <Key>Esc</Key> Close
          </span>
        </>
      )}
      {tab === 'catalogue' && <span>Models are downloaded from the Ollama registry</span>}
      {tab === 'cloud' && <span>API keys are stored locally and never sent to Kavelund servers</span>}
    </div>
  );
}
