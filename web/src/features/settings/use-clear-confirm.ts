import { useCallback, useEffect, useRef, useState } from 'react';

const ARMED_MS = 3000;

/** First call arms for 3 s; a call while armed runs `action` and disarms. */
export function useClearConfirm(action: () => void): [boolean, () => void] {
  const [armed, setArmed] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(timer.current), []);

  const click = useCallback(() => {
    clearTimeout(timer.current);
    if (armed) {
      setArmed(false);
      action();
      return;
    }
    setArmed(true);
    timer.current = setTimeout(() => setArmed(false), ARMED_MS);
  }, [armed, action]);

  return [armed, click];
}
