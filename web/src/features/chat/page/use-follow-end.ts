// Keeps the message area scrolled to its end while the reader stays near it.
// Growth of the content (a reply's text, a code block, earlier messages
// drawn above) and of the area is followed, not only new messages.
//
// Only the reader takes the view away: scrolling 100 px or more from the end
// with the wheel, a finger, the keys or the scroll bar stops the following,
// and coming back within 100 px resumes it. Content that grows, shrinks or is
// replaced moves the scroll position as well (the engine keeps what is shown
// in place, a shorter end pulls the position up), and such moves never count.
// A move of the view while the content stands still (the browser's find, a
// link to a place in the page) is the reader's too.
//
// Scrolls that come with a change of the content are passed over reading
// only the scroll position, and only while following, so that a frame of a
// stream forces no extra layout; the follow itself runs in the size observer,
// after layout, where the reads are free.
import { useCallback, useEffect, useLayoutEffect, useRef, type RefObject } from 'react';

export const FOLLOW_DISTANCE_PX = 100;
/** How long a wheel turn or a key press may go on scrolling (smooth scrolling). */
const INPUT_SCROLL_MS = 600;
/** A finger's fling, or the scroll bar's last move, goes on after the release. */
const RELEASE_SCROLL_MS = 1500;
/**
 * The longest a reader's input may wait for its scroll to reach the page: the
 * engine scrolls apart from the page's own work, and on a busy machine the
 * page may learn of it seconds after the input.
 */
const INPUT_LANDS_MS = 5000;

const KEYS_UP = new Set(['ArrowUp', 'PageUp', 'Home']);
/** What a wheel's line, or the down arrow, scrolls: about a line of text. */
const LINE_PX = 40;

function typingInto(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName));
}

export function useFollowEnd(
  area: RefObject<HTMLElement | null>,
  content: RefObject<HTMLElement | null>,
  /** Changes when the content element comes or goes (empty state and list swap). */
  shown: boolean,
  deps: readonly unknown[],
) {
  const follow = useRef(true);
  // Scrolls until then are the reader's; `held` while a finger or the scroll bar
  // is down; `upwards` unless the reader's last move was down (a finger or the
  // bar may go either way).
  const readerUntil = useRef(0);
  // Until then an input's scroll has not reached the page: it is the reader's however late it comes.
  const landingUntil = useRef(0);
  const held = useRef(false);
  const upwards = useRef(false);
  // The content changed size since the last scroll event: that scroll is its doing.
  const resized = useRef(false);
  // The end as of the last follow: a reader's move is measured against it, not
  // against text that arrived since and was not yet followed.
  const followedEnd = useRef(0);

  const readerScrolling = useCallback(() => {
    const now = performance.now();
    return held.current || now < readerUntil.current || now < landingUntil.current;
  }, []);

  const clearResized = useRef(0);
  useEffect(() => () => cancelAnimationFrame(clearResized.current), []);
  const toEnd = useCallback(() => {
    // A scroll that a change of size causes is dispatched in the next frame,
    // before its animation callbacks: past that, a scroll is no longer the
    // content's doing (a change that moved nothing must not excuse the
    // reader's next scroll).
    resized.current = true;
    cancelAnimationFrame(clearResized.current);
    clearResized.current = requestAnimationFrame(() => {
      resized.current = false;
    });
    const element = area.current;
    if (!element) return;
    // A follow in the middle of the reader's scroll up would cut it short.
    if (follow.current && !(upwards.current && readerScrolling())) element.scrollTop = element.scrollHeight;
    followedEnd.current = element.scrollHeight - element.clientHeight;
  }, [area, readerScrolling]);

  // A conversation that is opened starts at its end.
  useLayoutEffect(() => {
    follow.current = true;
    held.current = false;
    readerUntil.current = 0;
    landingUntil.current = 0;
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

  // The reader's own ways of scrolling.
  useEffect(() => {
    const element = area.current;
    if (!element) return undefined;
    const scrollsFor = (ms: number, up: boolean) => {
      readerUntil.current = Math.max(readerUntil.current, performance.now() + ms);
      upwards.current = up;
    };
    // A wheel turn or a key press whose scroll is still to come. One that
    // takes the view down to the end resumes the following at once: its
    // scroll may reach the page only after more text has come in below.
    const inputScrolls = (up: boolean, downPx = 0) => {
      scrollsFor(INPUT_SCROLL_MS, up);
      landingUntil.current = performance.now() + INPUT_LANDS_MS;
      if (downPx > 0 && element.scrollHeight - element.clientHeight - element.scrollTop - downPx < FOLLOW_DISTANCE_PX) {
        follow.current = true;
      }
    };
    const onWheel = (event: WheelEvent) => {
      const unit = [1, LINE_PX, element.clientHeight][event.deltaMode] ?? 1;
      inputScrolls(event.deltaY < 0, event.deltaY * unit);
    };
    const onKey = (event: KeyboardEvent) => {
      if (typingInto(event.target)) return;
      const up = KEYS_UP.has(event.key) || (event.key === ' ' && event.shiftKey);
      if (up) inputScrolls(true);
      else if (event.key === 'End') inputScrolls(false, Infinity);
      else if (event.key === 'ArrowDown') inputScrolls(false, LINE_PX);
      else if (event.key === 'PageDown' || event.key === ' ') inputScrolls(false, element.clientHeight * 0.8);
    };
    const press = () => {
      held.current = true;
      upwards.current = true;
    };
    const onPress = (event: PointerEvent) => {
      // On the scroll bar the target is the area itself; the middle button scrolls anywhere.
      if (event.target === element || event.button === 1) press();
    };
    const onTouch = press;
    const onRelease = () => {
      if (!held.current) return;
      held.current = false;
      scrollsFor(RELEASE_SCROLL_MS, true);
    };
    const passive = { passive: true };
    element.addEventListener('wheel', onWheel, passive);
    element.addEventListener('pointerdown', onPress, passive);
    element.addEventListener('touchstart', onTouch, passive);
    window.addEventListener('keydown', onKey, passive);
    window.addEventListener('pointerup', onRelease, passive);
    window.addEventListener('pointercancel', onRelease, passive);
    window.addEventListener('touchend', onRelease, passive);
    window.addEventListener('touchcancel', onRelease, passive);
    return () => {
      element.removeEventListener('wheel', onWheel);
      element.removeEventListener('pointerdown', onPress);
      element.removeEventListener('touchstart', onTouch);
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('pointerup', onRelease);
      window.removeEventListener('pointercancel', onRelease);
      window.removeEventListener('touchend', onRelease);
      window.removeEventListener('touchcancel', onRelease);
    };
  }, [area]);

  const onScroll = useCallback(() => {
    const element = area.current;
    if (!element) return;
    const reader = readerScrolling();
    const resizedBefore = resized.current;
    resized.current = false;
    // In a frame whose content changed, a scroll is the content's doing, unless
    // it took the view well above where it was followed to: a find, a link or
    // a script moved it while earlier messages were being drawn.
    if (!reader && resizedBefore && (!follow.current || followedEnd.current - element.scrollTop < FOLLOW_DISTANCE_PX)) {
      return;
    }
    const fromEnd = element.scrollHeight - element.clientHeight - element.scrollTop;
    const fromFollowedEnd = followedEnd.current - element.scrollTop;
    // The input's scroll has landed once the view has moved up from where it was followed to.
    if (!upwards.current || fromFollowedEnd >= 1) landingUntil.current = 0;
    const near = Math.min(fromEnd, fromFollowedEnd) < FOLLOW_DISTANCE_PX;
    // Only a move up takes the view away: one down may land short of text that came in meanwhile.
    follow.current = reader && !upwards.current ? follow.current || near : near;
  }, [area, readerScrolling]);

  return { onScroll };
}
