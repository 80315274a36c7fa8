// Requests whose answers only count while they are the newest of their
// component: a newer request, or the component going away, turns an answer
// still on its way into one that changes nothing.
import { useCallback, useEffect, useRef } from 'react';

/** Whether the answer of one request may still be applied. */
export type IsCurrent = () => boolean;

/**
 * Hands out one ticket per request; only the newest ticket is current, and
 * none is once the component has gone.
 */
export function useRequestTicket(): () => IsCurrent {
  const state = useRef({ latest: 0, live: false });
  useEffect(() => {
    const s = state.current;
    s.live = true;
    return () => {
      s.live = false;
      s.latest++;
    };
  }, []);
  return useCallback(() => {
    const s = state.current;
    const id = ++s.latest;
    return () => s.live && s.latest === id;
  }, []);
}

export interface Poll {
  /** Starts a round now, superseding one that still waits. */
  refresh: () => void;
}

/**
 * Runs `round` at once and then every `periodMs` while the component is
 * shown. A round still waiting is not stacked with another, so a slow server
 * gets one request at a time; a round that outlasts `deadlineMs` is given up,
 * and its late answer then finds itself no longer current.
 */
export function usePoll(
  periodMs: number,
  round: (isCurrent: IsCurrent) => Promise<void>,
  deadlineMs: number = periodMs * 3,
): Poll {
  const roundRef = useRef(round);
  useEffect(() => {
    roundRef.current = round;
  });
  const startRef = useRef<((force: boolean) => void) | null>(null);

  useEffect(() => {
    let live = true;
    let latest = 0;
    let waitingSince: number | null = null;
    const start = (force: boolean) => {
      if (!force && waitingSince !== null && Date.now() - waitingSince < deadlineMs) return;
      const id = ++latest;
      waitingSince = Date.now();
      const isCurrent = () => live && id === latest;
      roundRef
        .current(isCurrent)
        .catch((error: unknown) => console.error('[poll] A round failed unexpectedly', error))
        .finally(() => {
          if (id === latest) waitingSince = null;
        });
    };
    startRef.current = start;
    start(true);
    const timer = setInterval(() => start(false), periodMs);
    return () => {
      live = false;
      clearInterval(timer);
      if (startRef.current === start) startRef.current = null;
    };
  }, [periodMs, deadlineMs]);

  const refresh = useCallback(() => startRef.current?.(true), []);
  return { refresh };
}
