import { createContext, useContext } from 'react';

/** Raises the header's "Saved" badge for 1.5 s; cards call it after a change they kept. */
export const FlashSavedContext = createContext<() => void>(() => {});

export function useFlashSaved(): () => void {
  return useContext(FlashSavedContext);
}
