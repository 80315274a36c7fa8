import { useEffect, useState } from 'react';
import { getSearchKeyStatus, messageOf, setSearchKey, type SearchProvider } from '../../lib/api';
import { STORAGE_KEYS, readKey } from '../../store';
import { store, storeOrRemove } from './page-storage';
import { useTimedFlag } from './use-timed-flag';

function storedProvider(): SearchProvider {
  return readKey(STORAGE_KEYS.searchProvider) === 'tavily' ? 'tavily' : 'serpapi';
}

/** The web search key: sent to the server on "Save", with a local copy once the server took it. */
export function useSearchKey() {
  const [key, setKey] = useState(() => readKey(STORAGE_KEYS.searchKey) ?? '');
  const [provider, setProvider] = useState<SearchProvider>(storedProvider);
  const [saved, showSaved] = useTimedFlag(2000);
  // Why the last "Save" did not reach the server.
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    let alive = true;
    getSearchKeyStatus()
      .then((status) => {
        if (alive && status.configured === true) setKey(readKey(STORAGE_KEYS.searchKey) ?? '');
      })
      .catch(() => {
        // Nothing changes.
      });
    return () => {
      alive = false;
    };
  }, []);

  const save = async () => {
    setFailure(null);
    try {
      await setSearchKey(key === '' ? null : key, provider);
    } catch (error) {
      console.error('Failed to save search key', error);
      setFailure(messageOf(error));
      return;
    }
    storeOrRemove(STORAGE_KEYS.searchKey, key);
    store(STORAGE_KEYS.searchProvider, provider);
    showSaved();
  };

  return { key, setKey, provider, setProvider, saved, failure, save };
}
