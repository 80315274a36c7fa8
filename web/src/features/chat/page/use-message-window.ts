// Opens a long conversation at the cost of its last screen. The messages that
// fill the view from the end are drawn in full at once; after the first paint
// the earlier ones follow as plain text, a slice at a time (so the browser's
// search finds them), and each is drawn in full once it comes near the
// visible part of the area. The later work runs as transitions, which React
// renders in short slices between frames and input. A reply drawn in full
// above the reader changes height; the view is moved by as much, so what the
// reader looks at stays in place.
import { startTransition, useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import type { ChatMessage } from '../../../store';

/** Height drawn in full from the end at once, in heights of the area. */
const FIRST_SCREENS = 1.2;
const USER_MESSAGE_PX = 60;
const LINE_PX = 22;
const CHARS_PER_LINE = 90;
/** Earlier messages added as plain text per slice. */
const PLAIN_PER_SLICE = 100;
/** Plain replies drawn in full per slice, when they come this near. */
const FULL_PER_SLICE = 3;
const AHEAD_PX = 1200;

/** About the drawn height of a reply's text. */
function estimatedHeight(text: string): number {
  let lines = 0;
  for (const line of text.split('\n')) lines += Math.max(1, Math.ceil(line.length / CHARS_PER_LINE));
  return 40 + lines * LINE_PX;
}

interface DrawnRange {
  key: string | null;
  /** First message in the page at all. */
  plainFrom: number;
  /** Messages from here on are drawn in full. */
  fullFrom: number;
  /** Earlier replies that came near the view and are drawn in full. */
  full: ReadonlySet<string>;
}

function opened(key: string | null, messages: readonly ChatMessage[], area: HTMLElement | null): DrawnRange {
  const wanted = (area?.clientHeight || (typeof window === 'undefined' ? 800 : window.innerHeight)) * FIRST_SCREENS;
  let height = 0;
  let from = messages.length;
  while (from > 0 && height < wanted) {
    from -= 1;
    const message = messages[from];
    height += message?.role === 'user' ? USER_MESSAGE_PX : estimatedHeight(message?.content ?? '');
  }
  return { key, plainFrom: from, fullFrom: from, full: new Set() };
}

const engineAnchorsScroll =
  typeof CSS !== 'undefined' && typeof CSS.supports === 'function' && CSS.supports('overflow-anchor', 'auto');

function messageElement(root: HTMLElement, id: string): Element | undefined {
  return [...root.querySelectorAll<HTMLElement>('[data-message-id]')].find((e) => e.dataset.messageId === id);
}

/** Heights of the plain replies about to be drawn in full, by id. */
function plainHeights(root: HTMLElement, ids: readonly string[]): Map<string, number> {
  const heights = new Map<string, number>();
  for (const id of ids) {
    const element = messageElement(root, id);
    if (element) heights.set(id, element.getBoundingClientRect().height);
  }
  return heights;
}

export interface MessageWindow {
  plainFrom: number;
  isFull: (index: number, message: ChatMessage) => boolean;
}

export function useMessageWindow(
  conversation: string | null,
  messages: readonly ChatMessage[],
  area: RefObject<HTMLElement | null>,
): MessageWindow {
  const [drawn, setDrawn] = useState<DrawnRange>(() => opened(conversation, messages, area.current));
  let current = drawn;
  if (drawn.key !== conversation) {
    current = opened(conversation, messages, area.current);
    setDrawn(current);
  }
  const { plainFrom, fullFrom, full } = current;
  const replaced = useRef(new Map<string, number>());

  // Replies that start above the view grow upwards, out of it. Where the
  // engine anchors the scroll position itself (to content that stays: plain
  // replies opt out of anchoring), it already does this.
  useLayoutEffect(() => {
    const root = area.current;
    const before = replaced.current;
    replaced.current = new Map();
    if (!root || before.size === 0 || engineAnchorsScroll) return;
    const top = root.getBoundingClientRect().top;
    let moved = 0;
    for (const [id, height] of before) {
      const box = messageElement(root, id)?.getBoundingClientRect();
      if (box && box.top < top) moved += box.height - height;
    }
    if (Math.abs(moved) >= 0.5) root.scrollTop += moved;
  }, [full, area]);

  // Earlier messages as plain text, a slice after each paint.
  useEffect(() => {
    if (plainFrom === 0 || drawn.key !== conversation) return undefined;
    const timer = setTimeout(() =>
      startTransition(() =>
        setDrawn((d) => (d.key === conversation ? { ...d, plainFrom: Math.max(0, d.plainFrom - PLAIN_PER_SLICE) } : d)),
      ),
    );
    return () => clearTimeout(timer);
  }, [plainFrom, conversation, drawn.key]);

  // Plain replies near the view are drawn in full, the nearest first.
  useEffect(() => {
    const root = area.current;
    if (!root || typeof IntersectionObserver === 'undefined' || drawn.key !== conversation) return undefined;
    // Distance of each plain reply in range from the middle of the view.
    const near = new Map<string, number>();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const upgrade = () => {
      timer = undefined;
      const ids = [...near].sort((a, b) => a[1] - b[1]).slice(0, FULL_PER_SLICE).map(([id]) => id);
      for (const id of ids) near.delete(id);
      if (!engineAnchorsScroll) for (const [id, height] of plainHeights(root, ids)) replaced.current.set(id, height);
      startTransition(() =>
        setDrawn((d) => (d.key === conversation ? { ...d, full: new Set([...d.full, ...ids]) } : d)),
      );
    };
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const id = (entry.target as HTMLElement).dataset.messageId;
          if (id === undefined) continue;
          const box = entry.boundingClientRect;
          const middle = entry.rootBounds ? (entry.rootBounds.top + entry.rootBounds.bottom) / 2 : 0;
          if (entry.isIntersecting) near.set(id, Math.abs((box.top + box.bottom) / 2 - middle));
          else near.delete(id);
        }
        if (near.size > 0) timer ??= setTimeout(upgrade);
      },
      { root, rootMargin: `${AHEAD_PX}px 0px ${AHEAD_PX}px 0px` },
    );
    for (const element of root.querySelectorAll('[data-plain]')) observer.observe(element);
    return () => {
      observer.disconnect();
      clearTimeout(timer);
    };
  }, [area, conversation, drawn.key, plainFrom, full]);

  return {
    plainFrom: Math.min(plainFrom, messages.length),
    isFull: (index, message) => index >= fullFrom || message.role === 'user' || full.has(message.id),
  };
}
