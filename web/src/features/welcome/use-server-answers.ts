import { useEffect, useState } from 'react';
import { checkHealth } from '../../lib/api';

const RECHECK_MS = 5_000;

/** True once the server has answered; asks at mount and every 5 s until then. */
export function useServerAnswers(): boolean {
  const [answered, setAnswered] = useState(false);
  useEffect(() => {
    if (answered) return;
    let alive = true;
    const check = () => {
      void checkHealth().then((healthy) => {
        if (alive && healthy) setAnswered(true);
      });
    };
    check();
    const timer = setInterval(check, RECHECK_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [answered]);
  return answered;
}
