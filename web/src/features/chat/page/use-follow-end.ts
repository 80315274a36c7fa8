// Keeps the message area scrolled to its end while the user stays near it;
// scrolling up 100 px or more stops the following until they come back.
// Growth of the content (a reply's text, a code block, earlier messages
// drawn above) and of the area is followed too, not only new messages.
//
// The scroll handler only notes that a scroll happened: reading the scroll
// geometry there would force a layout on every frame of a stream. The note is
// judged when the size observer runs, after layout, where the reads are free.
import { useCallback, useEffect, useLayoutEffect, useRef, type RefObject } from 'react';

export const FOLLOW_DISTANCE_PX = 100;

export function useFollowEnd(
  area: RefObject<HTMLElement | null>,
  content: RefObject<HTMLElement | null>,
  /** Changes when the content element comes or goes (empty state and list swap). */
  shown: boolean,
  deps: readonly unknown[],
) {
  const follow = useRef(true);
  const scrolled = useRef(false);
  const lastTop = useRef(0);
  // Geometry as of the last judgement, before any growth since: the user
  // scrolled against that, not against content that arrived afterwards.
  const lastBottom = useRef(0);

  // Only a move up stops the following: the scroll event of our own move to
  // the end may arrive when the content has already grown again.
  const judge = useCallback(() => {
    const element = area.current;
    if (!scrolled.current || !element) return;
    scrolled.current = false;
    // Content that shrank pulls the scroll position up to its new end: that
    // is no move away from the end.
    const atEnd = element.scrollHeight - element.clientHeight - element.scrollTop < 1;
    const near = atEnd || lastBottom.current - element.scrollTop < FOLLOW_DISTANCE_PX;
    if (near) follow.current = true;
    else if (element.scrollTop < lastTop.current) follow.current = false;
    lastTop.current = element.scrollTop;
  }, [area]);

  const remember = (element: HTMLElement) => {
    lastTop.current = element.scrollTop;
    lastBottom.current = element.scrollHeight - element.clientHeight;
  };

  const toEnd = useCallback(() => {
    judge();
    const element = area.current;
    if (!element) return;
    if (follow.current) element.scrollTop = element.scrollHeight;
    remember(element);
  }, [area, judge]);

  // A conversation that is opened starts at its end.
  useLayoutEffect(() => {
    follow.current = true;
    scrolled.current = false;
    toEnd();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);

  useEffect(() => {
    const element = content.current;
    if (!element || typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(toEnd);
    observer.observe(element);
    // The area itself shrinks when the input below it grows.
    if (area.current) observer.observe(area.current);
    return () => observer.disconnect();
  }, [area, content, toEnd, shown]);

  const onScroll = useCallback(() => {
    scrolled.current = true;
  }, []);

  return { onScroll };
}
