// Draws a long conversation from its end: the last few messages at once,
// earlier ones a few at a time as they come near the visible area. Opening a
// conversation of hundreds of messages then costs what its last screen costs.
import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';

export const FIRST_DRAWN = 4;
export const DRAWN_PER_STEP = 4;
const AHEAD_PX = 800;

interface Drawn {
  key: string | null;
  start: number;
}

export function useMessageWindow(
  conversation: string | null,
  total: number,
  area: RefObject<HTMLElement | null>,
  sentinel: RefObject<HTMLElement | null>,
  isFollowing: () => boolean,
): number {
  const [drawn, setDrawn] = useState<Drawn>({ key: conversation, start: Math.max(0, total - FIRST_DRAWN) });
  const start = drawn.key === conversation ? Math.min(drawn.start, total) : Math.max(0, total - FIRST_DRAWN);
  const heightBefore = useRef<number | null>(null);

  useEffect(() => {
    if (drawn.key !== conversation) setDrawn({ key: conversation, start: Math.max(0, total - FIRST_DRAWN) });
  }, [conversation, total, drawn.key]);

  // Drawing earlier messages above must not move what the reader looks at.
  useLayoutEffect(() => {
    const element = area.current;
    const before = heightBefore.current;
    heightBefore.current = null;
    if (element && before !== null && !isFollowing()) element.scrollTop += element.scrollHeight - before;
  }, [start, area, isFollowing]);

  useEffect(() => {
    const root = area.current;
    const target = sentinel.current;
    if (start === 0 || !root || !target || typeof IntersectionObserver === 'undefined') return undefined;
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((e) => e.isIntersecting)) return;
        observer.disconnect();
        heightBefore.current = root.scrollHeight;
        setDrawn({ key: conversation, start: Math.max(0, start - DRAWN_PER_STEP) });
      },
      { root, rootMargin: `${AHEAD_PX}px 0px 0px 0px` },
    );
    observer.observe(target);
    return () => observer.disconnect();
  }, [start, conversation, area, sentinel]);

  return start;
}
