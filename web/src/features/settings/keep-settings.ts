import { useAppStore, type InterfaceSettings } from '../../store';

/**
 * Merges the change into the interface settings; true only when storage
 * kept it (the store leaves everything as it was when the write is refused).
 */
export function keepSettings(partial: Partial<InterfaceSettings>): boolean {
  const store = useAppStore.getState();
  store.updateSettings(partial);
  const settings = useAppStore.getState().settings;
  return (Object.keys(partial) as Array<keyof InterfaceSettings>).every((key) => Object.is(settings[key], partial[key]));
}
