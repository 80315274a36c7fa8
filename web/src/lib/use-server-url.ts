import { useSyncExternalStore } from 'react';
import { heldForTheProgramsWord, subscribeServerWord } from './api';

/**
 * `url` for a media element's `src` once the page may load it. Inside the
 * desktop an address on the server's port waits for the program's word, as
 * every request does (`serverFetch`): until then the element has no source
 * and asks nothing of whoever listens there.
 */
export function useServerUrl(url: string): string | undefined {
  const held = useSyncExternalStore(subscribeServerWord, () => heldForTheProgramsWord(url));
  return held ? undefined : url;
}
