import { useEffect, useRef, useState } from 'react';
import { checkHealth, getBackendBootStatus, isDesktopShell } from '../../../lib/api';

const HEALTH_POLL_MS = 5_000;

export interface BackendHealth {
  /** null until the first answer. */
  health: boolean | null;
  /** The supervisor's boot state inside the desktop, else null. */
  bootState: string | null;
}

/**
 * Asks for the server's health at mount, every 5 s and whenever the window
 * gains focus. Checks may overlap; an answer older than one already shown is
 * dropped so a slow probe cannot undo a newer result.
 */
export function useBackendHealth(onHealth: (health: boolean) => void): BackendHealth {
  const [state, setState] = useState<BackendHealth>({ health: null, bootState: null });
  const onHealthRef = useRef(onHealth);
  onHealthRef.current = onHealth;

  useEffect(() => {
    let alive = true;
    let started = 0;
    let shown = 0;
    let last: BackendHealth = { health: null, bootState: null };
    const check = async () => {
      const sequence = ++started;
      const health = await checkHealth();
      const status = isDesktopShell() ? await getBackendBootStatus() : null;
      if (!alive || sequence < shown) return;
      shown = sequence;
      const bootState = status ? status.state : null;
      // An unchanged answer is not stored again, so the frame does not redraw every poll.
      if (last.health !== health || last.bootState !== bootState) {
        last = { health, bootState };
        setState(last);
      }
      onHealthRef.current(health);
    };
    void check();
    const timer = setInterval(() => void check(), HEALTH_POLL_MS);
    const onFocus = () => void check();
    window.addEventListener('focus', onFocus);
    return () => {
      alive = false;
      clearInterval(timer);
      window.removeEventListener('focus', onFocus);
    };
  }, []);

  return state;
}
