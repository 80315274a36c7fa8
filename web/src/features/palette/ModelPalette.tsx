import { useEffect } from 'react';
import { X } from 'lucide-react';
import { useAppStore } from '../../store';

/** Stands in for the model palette until a later version brings it. */
export function ModelPalette() {
  const close = () => useAppStore.getState().setCommandPaletteOpen(false);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') useAppStore.getState().setCommandPaletteOpen(false);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  return (
    <div className="fixed inset-0 z-[60] flex items-start justify-center bg-black/40 pt-[15vh]" onClick={close}>
      <div
        role="dialog"
        aria-label="Model palette"
        onClick={(event) => event.stopPropagation()}
        className="flex w-[min(32rem,90vw)] flex-col gap-2 rounded-xl border p-5 shadow-lg"
        style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)' }}
      >
        <div className="flex items-center">
          <h2 className="text-sm font-semibold" style={{ color: 'var(--color-text)' }}>
            Model palette
          </h2>
          <button type="button" aria-label="Close" onClick={close} className="ml-auto rounded p-1" style={{ color: 'var(--color-text-secondary)' }}>
            <X size={16} />
          </button>
        </div>
        <p className="text-sm" style={{ color: 'var(--color-text-secondary)' }}>
          Choosing, downloading and loading models is coming in a later version. Until then, chats use the model shown in the side bar.
        </p>
      </div>
    </div>
  );
}
