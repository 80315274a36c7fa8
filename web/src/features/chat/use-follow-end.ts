// Keeps the message area scrolled to its end while the user stays near it;
// scrolling up 100 px or more stops the following until they come back.
// Growth of the content (a reply's text, a code block, earlier messages
// drawn above) is followed too, not only new messages.
import { useCallback, useEffect, useLayoutEffect, useRef, type RefObject } from "react";

export const FOLLOW_DISTANCE_PX = 100;

/** `shown` changes when the content element comes or goes (empty state and list swap). */
export function useFollowEnd(
  area: RefObject<HTMLElement | null>,
  content: RefObject<HTMLElement | null>,
  shown: boolean,
  deps: readonly unknown[],
) {
  const follow = useRef(true);

  const toEnd = useCallback(() => {
    const element = area.current;
    if (element && follow.current) element.scrollTop = element.scrollHeight;
  }, [area]);

  // New messages and the content's growth are followed by the size observer,
  // which runs after layout; the layout effect covers a swap of the list.
  // A conversation that is opened starts at its end.
  useLayoutEffect(() => {
    follow.current = true;
    toEnd();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);

  useEffect(() => {
    const element = content.current;
    if (!element || typeof ResizeObserver === "undefined") return undefined;
    const observer = new ResizeObserver(toEnd);
    observer.observe(element);
    // The area itself shrinks when the input below it grows.
    if (area.current) observer.observe(area.current);
    return () => observer.disconnect();
  }, [area, content, toEnd, shown]);

  // Only a move up stops the following. The scroll event of our own move to
  // the end arrives a frame later, when the content may already have grown
  // again; judged by distance alone it would look like the user scrolled away.
  const lastTop = useRef(0);
  const onScroll = useCallback(() => {
    const element = area.current;
    if (!element) return;
    const near = element.scrollHeight - element.scrollTop - element.clientHeight < FOLLOW_DISTANCE_PX;
    if (near) follow.current = true;
    else if (element.scrollTop < lastTop.current) follow.current = false;
    lastTop.current = element.scrollTop;
  }, [area]);

  return { onScroll, following: follow };
}
