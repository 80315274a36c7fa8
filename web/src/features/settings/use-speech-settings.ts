import { useEffect, useState } from 'react';
import { getSpeechHealth, isDesktopShell, saveSpeechConfig } from '../../lib/api';
import { STORAGE_KEYS, readKey } from '../../store';
import { storeOrRemove } from './page-storage';
import { useTimedFlag } from './use-timed-flag';

export type SpeechBackend = 'none' | 'openai' | 'ollama';

function storedBackend(): SpeechBackend {
  const value = readKey(STORAGE_KEYS.speechBackend);
  return value === 'openai' || value === 'ollama' ? value : 'none';
}

class StorageRefused extends Error {
  constructor(key: string) {
    super(`the browser storage refused ${key}`);
  }
}

function write(key: string, text: string): void {
  try {
    window.localStorage.setItem(key, text);
  } catch {
    throw new StorageRefused(key);
  }
}

/** The speech backend and its OpenAI key, and whether the speech service answers. */
export function useSpeechSettings() {
  const [backend, setBackendState] = useState<SpeechBackend>(storedBackend);
  const [openaiKey, setKeyState] = useState(() => readKey(STORAGE_KEYS.speechOpenaiKey) ?? '');
  const [available, setAvailable] = useState<boolean | null>(null);
  const [saved, showSaved, hideSaved] = useTimedFlag(2000);

  useEffect(() => {
    let alive = true;
    getSpeechHealth()
      .then((answer) => alive && setAvailable(answer.available === true))
      .catch(() => alive && setAvailable(false));
    return () => {
      alive = false;
    };
  }, []);

  const setBackend = (value: SpeechBackend) => {
    setBackendState(value);
    hideSaved();
  };
  const setOpenaiKey = (text: string) => {
    setKeyState(text);
    hideSaved();
  };

  const saveConfig = async () => {
    try {
      write(STORAGE_KEYS.speechBackend, backend);
      write(STORAGE_KEYS.speechOpenaiKey, openaiKey);
      if (isDesktopShell()) await saveSpeechConfig(backend, openaiKey);
      showSaved();
    } catch (error) {
      // The error names the step that failed, never the key.
      console.error('Failed to save speech config:', error);
    }
  };

  const saveKey = () => {
    if (storeOrRemove(STORAGE_KEYS.speechOpenaiKey, openaiKey)) showSaved();
  };

  return { backend, setBackend, openaiKey, setOpenaiKey, available, saved, saveConfig, saveKey };
}
