import { useCallback, useEffect, useRef, useState } from 'react';
import { isDesktopShell } from '../../lib/api';
import { checkForUpdate } from '../update';

export type ManualCheck = 'idle' | 'checking' | 'available' | 'latest';

const RESULT_SHOWN_MS = 4000;

/**
 * "Check now": desktop window only. A check that cannot reach an updater
 * goes back to idle at once; only a real answer may say "up to date".
 */
export function useManualUpdateCheck(): [ManualCheck, () => void] {
  const [state, setState] = useState<ManualCheck>('idle');
  const alive = useRef(true);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      clearTimeout(timer.current);
    };
  }, []);

  const check = useCallback(async () => {
    if (!isDesktopShell()) return;
    setState('checking');
    let found: boolean;
    try {
      found = (await checkForUpdate()) !== null;
    } catch {
      if (alive.current) setState('idle');
      return;
    }
    if (!alive.current) return;
    setState(found ? 'available' : 'latest');
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setState('idle'), RESULT_SHOWN_MS);
  }, []);

  return [state, () => void check()];
}
