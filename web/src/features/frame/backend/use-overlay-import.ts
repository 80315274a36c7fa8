import { useEffect } from 'react';
import { isDesktopShell } from '../../../lib/api';
import { useAppStore } from '../../../store';

const OVERLAY_IMPORT_INTERVAL_MS = 5_000;

/** Inside the desktop, picks up conversations held by the program's overlay. */
export function useOverlayImport(): void {
  useEffect(() => {
    if (!isDesktopShell()) return;
    const importOverlay = () => {
      void useAppStore.getState().importOverlayConversation();
    };
    importOverlay();
    const timer = setInterval(importOverlay, OVERLAY_IMPORT_INTERVAL_MS);
    return () => clearInterval(timer);
  }, []);
}
