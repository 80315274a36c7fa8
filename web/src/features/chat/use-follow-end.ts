// Keeps the message list scrolled to its end while the user stays near it;
// scrolling up 100 px or more stops the following until they come back.
import { useCallback, useLayoutEffect, useRef, type RefObject } from "react";

export const FOLLOW_DISTANCE_PX = 100;

export function useFollowEnd(area: RefObject<HTMLElement | null>, deps: readonly unknown[]): () => void {
  const follow = useRef(true);
  useLayoutEffect(() => {
    const element = area.current;
    if (element && follow.current) element.scrollTop = element.scrollHeight;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);
  return useCallback(() => {
    const element = area.current;
    if (!element) return;
    follow.current = element.scrollHeight - element.scrollTop - element.clientHeight < FOLLOW_DISTANCE_PX;
  }, [area]);
}
