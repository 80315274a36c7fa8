import { useEffect, useState } from 'react';
import { checkHealth } from '../../lib/api';

export type ServerState = 'checking' | 'running' | 'not-responding';

/** One health answer per mount; no retry. */
export function useHealthOnce(): ServerState {
  const [state, setState] = useState<ServerState>('checking');
  useEffect(() => {
    let alive = true;
    void checkHealth().then((healthy) => {
      if (alive) setState(healthy ? 'running' : 'not-responding');
    });
    return () => {
      alive = false;
    };
  }, []);
  return state;
}
