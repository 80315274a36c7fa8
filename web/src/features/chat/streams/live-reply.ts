// The text of a reply while it streams, kept in memory and drawn from there:
// the view follows the stream at frame rate while the stored copy is written
// on its own, slower cadence. Listeners are kept per reply, so a new frame of
// text wakes only the message it belongs to.
//
// Once the reply is stored whole, its text stays here until its view draws
// the stored copy: a list drawn in the background (a conversation being
// opened) may hold an older, shorter copy for a while after the last write.
import { useCallback, useSyncExternalStore } from 'react';

const texts = new Map<string, string>();
/** Replies stored whole, whose text waits for the list to draw the stored copy. */
const stored = new Set<string>();
const listeners = new Map<string, Set<() => void>>();

function notify(id: string): void {
  for (const listener of listeners.get(id) ?? []) listener();
}

export function setLiveText(id: string, text: string): void {
  stored.delete(id);
  if (texts.get(id) === text) return;
  texts.set(id, text);
  notify(id);
}

function drop(id: string): void {
  stored.delete(id);
  if (texts.delete(id)) notify(id);
}

/**
 * The reply is stored with `text`: shown from here until its view draws the
 * stored copy (`storedCopyDrawn`); dropped at once when no view shows it.
 */
export function liveTextStored(id: string, text: string): void {
  if (!listeners.has(id)) {
    drop(id);
    return;
  }
  setLiveText(id, text);
  stored.add(id);
}

/** The reply's view draws `content` from the store: a stored reply's live text is no longer needed. */
export function storedCopyDrawn(id: string, content: string): void {
  if (stored.has(id) && texts.get(id) === content) drop(id);
}

export function liveText(id: string): string | undefined {
  return texts.get(id);
}

/** The reply's live text while it streams, until its view draws the stored copy (or while storage refused it); else undefined. */
export function useLiveText(id: string): string | undefined {
  const subscribe = useCallback(
    (listener: () => void) => {
      let set = listeners.get(id);
      if (!set) listeners.set(id, (set = new Set()));
      set.add(listener);
      return () => {
        set.delete(listener);
        if (set.size > 0) return;
        listeners.delete(id);
        // A view drawn later draws the stored copy.
        if (stored.has(id)) {
          stored.delete(id);
          texts.delete(id);
        }
      };
    },
    [id],
  );
  return useSyncExternalStore(subscribe, () => texts.get(id));
}
