import { useEffect, useRef, useState, type RefObject, type UIEvent } from 'react';

export const ROW_HEIGHT = 36;
export const LIST_MAX_HEIGHT = 400;
const OVERSCAN = 3;

export interface RowWindow {
  scroller: RefObject<HTMLDivElement | null>;
  start: number;
  end: number;
  onScroll(event: UIEvent<HTMLDivElement>): void;
}

/**
 * Which rows of a long fixed-height list to draw: only those in view and a
 * few around them, so five hundred installed models open and filter as fast
 * as five. Keeps the row at `highlight` scrolled into view.
 */
export function useRowWindow(count: number, highlight: number): RowWindow {
  const scroller = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);

  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const top = highlight * ROW_HEIGHT;
    const height = element.clientHeight || LIST_MAX_HEIGHT;
    if (top < element.scrollTop) element.scrollTop = top;
    else if (top + ROW_HEIGHT > element.scrollTop + height) element.scrollTop = top + ROW_HEIGHT - height;
  }, [highlight]);

  const first = Math.max(Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN, 0);
  const visible = Math.ceil(LIST_MAX_HEIGHT / ROW_HEIGHT) + 2 * OVERSCAN;
  return {
    scroller,
    start: Math.min(first, count),
    end: Math.min(first + visible, count),
    onScroll: (event) => setScrollTop(event.currentTarget.scrollTop),
  };
}
