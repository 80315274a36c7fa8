import { useSyncExternalStore } from 'react';
import { currentServerWord, subscribeServerWord, type ServerWord } from './api';

/** What the desktop program last said about its server; redraws when that changes. */
export function useServerWord(): ServerWord {
  return useSyncExternalStore(subscribeServerWord, currentServerWord);
}
