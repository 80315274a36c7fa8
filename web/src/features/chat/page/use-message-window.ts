// Opens a long conversation at the cost of its last screen. The messages that
// fill the view from the end are drawn in full at once; the earlier ones are
// in the page from the start as well, in groups that the browser neither
// styles, lays out nor paints while they are out of view, each reply there
// as its text alone (so the browser's search finds every message at once).
// Each earlier reply is drawn in full once its group comes near the visible
// part of the area. That work comes one piece per frame, as transitions,
// which React renders in short slices between frames and input; each piece is
// committed alone and its layout timed, so the next one is sized to keep every
// task short (frame-budget.ts). A reply drawn in full above the reader changes
// height; the view is moved by as much, so what the reader looks at stays in
// place.
import { startTransition, useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import type { ChatMessage } from '../../../store';
import { plainHeight } from '../messages/plain-height';
import { SliceSizer, afterNextFrame, layoutTime } from './frame-budget';

/** Height drawn in full from the end at once, in heights of the area. */
const FIRST_SCREENS = 1.2;
/** Earlier messages per group. */
const GROUP = 10;
/** Replies drawn in full per slice, when their group comes this near. */
const FULL_SLICE = { first: 1, min: 1, max: 3 };
const AHEAD_PX = 1200;

interface DrawnRange {
  key: string | null;
  /** Messages from here on are drawn in full; the earlier ones in groups. */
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
    if (message) height += plainHeight(message);
  }
  return { key, fullFrom: from, full: new Set() };
}

const engineAnchorsScroll =
  typeof CSS !== 'undefined' && typeof CSS.supports === 'function' && CSS.supports('overflow-anchor', 'auto');

function messageElement(root: HTMLElement, id: string): Element | undefined {
  return [...root.querySelectorAll<HTMLElement>('[data-message-id]')].find((e) => e.dataset.messageId === id);
}

/** Heights of the replies about to be drawn in full, by id. */
function plainHeights(root: HTMLElement, ids: readonly string[]): Map<string, number> {
  const heights = new Map<string, number>();
  for (const id of ids) {
    const element = messageElement(root, id);
    if (element) heights.set(id, element.getBoundingClientRect().height);
  }
  return heights;
}

/** Work asked of React between frames: earlier replies drawn in full. */
interface Piece {
  key: string | null;
  ids: readonly string[];
}

export interface MessageWindow {
  /** Messages before this index are drawn in groups (`FarMessages`). */
  fullFrom: number;
  /** The earlier replies drawn in full so far. */
  full: ReadonlySet<string>;
  /** The groups of earlier messages, from `start` up to `end`. */
  groups: ReadonlyArray<{ start: number; end: number }>;
  /** The ref of a group: its replies are drawn in full when it comes near the view. */
  watch: (element: HTMLElement | null) => (() => void) | undefined;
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
  const { fullFrom, full } = current;
  const replaced = useRef(new Map<string, number>());
  // Piece sizes learnt from the layouts so far; they carry over to the next conversation.
  const fullSizer = useRef(new SliceSizer(FULL_SLICE.first, FULL_SLICE.min, FULL_SLICE.max));
  // Replies as text whose group is in range of the view, by distance from its middle.
  const near = useRef(new Map<string, number>());
  // The piece asked for and not yet in the page, and the next one's turn.
  const asked = useRef<Piece | null>(null);
  const turn = useRef<(() => void) | null>(null);
  const shown = useRef({ key: conversation, ready: false });

  // One piece at a time, each in a commit of its own so that its layout is
  // timed alone, the replies nearest the view first.
  const askNext = useCallback(() => {
    const { key, ready } = shown.current;
    if (!ready || asked.current) return;
    const ids = [...near.current].sort((a, b) => a[1] - b[1]).slice(0, fullSizer.current.next).map(([id]) => id);
    if (ids.length === 0) return;
    for (const id of ids) near.current.delete(id);
    const root = area.current;
    if (root && !engineAnchorsScroll) for (const [id, height] of plainHeights(root, ids)) replaced.current.set(id, height);
    asked.current = { key, ids };
    startTransition(() => setDrawn((d) => (d.key === key ? { ...d, full: new Set([...d.full, ...ids]) } : d)));
  }, [area]);

  /** Asks for the next piece after the coming frame, so each piece is painted before the next. */
  const askAfterFrame = useCallback(() => {
    if (turn.current || asked.current) return;
    turn.current = afterNextFrame(() => {
      turn.current = null;
      askNext();
    });
  }, [askNext]);

  useEffect(() => () => turn.current?.(), []);

  // After each commit: the piece it brought is timed, and the next one asked for.
  useLayoutEffect(() => {
    shown.current = { key: conversation, ready: drawn.key === conversation };
    const piece = asked.current;
    const root = area.current;
    if (piece && piece.key !== conversation) asked.current = null;
    else if (piece && root && piece.ids.every((id) => full.has(id))) {
      fullSizer.current.learn(piece.ids.length, layoutTime(root));
      asked.current = null;
    }
    askAfterFrame();
  }, [area, conversation, drawn.key, full, askAfterFrame]);

  // Replies that start above the view grow upwards, out of it. Where the
  // engine anchors the scroll position itself (to content that stays: replies
  // as text opt out of anchoring), it already does this.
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

  // One observer watches the groups for as long as the list is shown; each
  // group is handed to it as it comes and taken back as it goes. A group in
  // range puts its replies in line, from the side nearer the view.
  const observer = useRef<IntersectionObserver | null>(null);
  const waiting = useRef(new Set<HTMLElement>());
  useLayoutEffect(() => {
    const root = area.current;
    if (!root || typeof IntersectionObserver === 'undefined') return undefined;
    const inRange = near.current;
    const watching = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const box = entry.boundingClientRect;
          const middle = entry.rootBounds ? (entry.rootBounds.top + entry.rootBounds.bottom) / 2 : 0;
          const distance = Math.abs((box.top + box.bottom) / 2 - middle);
          const replies = [...entry.target.querySelectorAll<HTMLElement>('[data-plain]')];
          if (box.bottom < middle) replies.reverse();
          replies.forEach((reply, order) => {
            const id = reply.dataset.messageId;
            if (id === undefined) return;
            if (entry.isIntersecting) inRange.set(id, distance + order);
            else inRange.delete(id);
          });
        }
        if (inRange.size > 0) askAfterFrame();
      },
      { root, rootMargin: `${AHEAD_PX}px 0px ${AHEAD_PX}px 0px` },
    );
    for (const element of waiting.current) watching.observe(element);
    waiting.current.clear();
    observer.current = watching;
    return () => {
      watching.disconnect();
      observer.current = null;
      inRange.clear();
    };
  }, [area, askAfterFrame]);

  const watch = useCallback((element: HTMLElement | null) => {
    if (!element) return undefined;
    if (observer.current) observer.current.observe(element);
    else waiting.current.add(element);
    return () => {
      waiting.current.delete(element);
      observer.current?.unobserve(element);
      for (const reply of element.querySelectorAll<HTMLElement>('[data-plain]')) {
        if (reply.dataset.messageId !== undefined) near.current.delete(reply.dataset.messageId);
      }
    };
  }, []);

  const groups: Array<{ start: number; end: number }> = [];
  for (let start = 0; start < fullFrom; start += GROUP) groups.push({ start, end: Math.min(start + GROUP, fullFrom) });
  return { fullFrom, full, groups, watch };
}
