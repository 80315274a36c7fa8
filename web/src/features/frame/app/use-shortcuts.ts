import { useEffect } from 'react';
import { useAppStore } from '../../../store';
import { shortcutFor, type ShortcutAction } from './shortcuts';

function run(action: ShortcutAction): void {
  const store = useAppStore.getState();
  switch (action) {
    case 'toggle-palette':
      store.setCommandPaletteOpen(!store.commandPaletteOpen);
      break;
    case 'toggle-system-panel':
      store.toggleSystemPanel();
      break;
    case 'new-chat':
      store.createConversation();
      break;
  }
}

/** Cmd/Ctrl+K, +I and +N anywhere in the window, also while typing. */
export function useShortcuts(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutFor(event);
      if (!action) return;
      event.preventDefault();
      run(action);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
