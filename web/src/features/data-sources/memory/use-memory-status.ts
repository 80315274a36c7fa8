// The memory backend's status, asked at once and every 10 s while shown.
import { useCallback, useEffect, useRef, useState } from 'react';
import { getMemoryStatus } from '../../../lib/api';

export const MEMORY_STATUS_PERIOD_MS = 10_000;

export interface MemoryBackendStatus {
  backend?: string;
  entries?: number;
}

export function useMemoryStatus() {
  const [status, setStatus] = useState<MemoryBackendStatus | null>(null);
  const [error, setError] = useState('');
  const mounted = useRef(true);

  const refresh = useCallback(() => {
    getMemoryStatus().then(
      (answer) => {
        if (!mounted.current) return;
        setStatus(answer as MemoryBackendStatus);
        setError('');
      },
      () => mounted.current && setError('Could not reach memory backend'),
    );
  }, []);

  useEffect(() => {
    mounted.current = true;
    refresh();
    const timer = setInterval(refresh, MEMORY_STATUS_PERIOD_MS);
    return () => {
      mounted.current = false;
      clearInterval(timer);
    };
  }, [refresh]);

  return { status, error, refresh };
}
