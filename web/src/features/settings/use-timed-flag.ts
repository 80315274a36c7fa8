import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * A flag that `show` raises and that drops `ms` later. Each show has its own
 * timer; a later show restarts nothing. Timers end with the component.
 */
export function useTimedFlag(ms: number): [boolean, () => void, () => void] {
  const [shown, setShown] = useState(false);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      pending.forEach(clearTimeout);
      pending.clear();
    };
  }, []);

  const show = useCallback(() => {
    setShown(true);
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      setShown(false);
    }, ms);
    timers.current.add(timer);
  }, [ms]);

  const hide = useCallback(() => setShown(false), []);
  return [shown, show, hide];
}
