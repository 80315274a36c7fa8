import { useCallback } from 'react';
import { readJson, serverFetch } from '../../lib/api';

/** The agents' status is always read from the server on this machine's default port. */
export const AGENTS_SERVER = 'http://localhost:8000';

/** A GET of the fixed local address without headers; failures are logged and passed on. */
export function useStorage(): { makeRequest: (path: string) => Promise<unknown> } {
  const makeRequest = useCallback(async (path: string): Promise<unknown> => {
    try {
      const response = await serverFetch(`${AGENTS_SERVER}${path}`);
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      return await readJson(response, 'Request failed');
    } catch (error) {
      console.error('[useStorage] Request failed:', error);
      throw error;
    }
  }, []);
  return { makeRequest };
}
