// The text of a reply while it streams, kept in memory and drawn from there:
// the view follows the stream at frame rate while the stored copy is written
// on its own, slower cadence. Listeners are kept per reply, so a new frame of
// text wakes only the message it belongs to.
import { useCallback, useSyncExternalStore } from 'react';

const texts = new Map<string, string>();
const listeners = new Map<string, Set<() => void>>();

function notify(id: string): void {
  for (const listener of listeners.get(id) ?? []) listener();
}

export function setLiveText(id: string, text: string): void {
  if (texts.get(id) === text) return;
  texts.set(id, text);
  notify(id);
}

export function clearLiveText(id: string): void {
  if (texts.delete(id)) notify(id);
}

export function liveText(id: string): string | undefined {
  return texts.get(id);
}

/** The reply's live text while it streams (or while storage refused it); else undefined. */
export function useLiveText(id: string): string | undefined {
  const subscribe = useCallback(
    (listener: () => void) => {
      let set = listeners.get(id);
      if (!set) listeners.set(id, (set = new Set()));
      set.add(listener);
      return () => {
        set.delete(listener);
        if (set.size === 0) listeners.delete(id);
      };
    },
    [id],
  );
  return useSyncExternalStore(subscribe, () => texts.get(id));
}
