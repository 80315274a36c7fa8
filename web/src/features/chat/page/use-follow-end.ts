// Keeps the message area scrolled to its end while the reader stays near it.
// Growth of the content (a reply's text, a code block, earlier messages
// drawn above) and of the area is followed, not only new messages. What
// counts as the reader's move is decided in `FollowDecision`; this hook feeds
// it the page's events and the few reads it needs.
//
// The follow itself runs in the size observer, after layout, where the reads
// are free; a scroll reads only its position unless more is needed, and the
// reader's inputs read what lies under them only when they could move the
// area, so a frame of a stream forces no extra layout.
import { useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import { FollowDecision, NO_INNER_ROOM, type Geometry, type InnerRoom, type ReaderInput } from './follow-decision';

export { FOLLOW_DISTANCE_PX } from './follow-decision';

function geometryOf(element: HTMLElement): Geometry {
  return { top: element.scrollTop, height: element.scrollHeight, view: element.clientHeight };
}

/** Which ways the scrollers from `target` up to the area (not included) can still go. */
function innerRoom(target: EventTarget | null, area: HTMLElement): InnerRoom {
  if (!(target instanceof Element) || target === area || !area.contains(target)) return NO_INNER_ROOM;
  const room = { up: false, down: false };
  for (let node: Element | null = target; node && node !== area; node = node.parentElement) {
    const range = node.scrollHeight - node.clientHeight;
    if (range < 1) continue;
    const overflow = getComputedStyle(node).overflowY;
    if (overflow !== 'auto' && overflow !== 'scroll') continue;
    if (node.scrollTop > 0) room.up = true;
    if (node.scrollTop < range - 0.5) room.down = true;
  }
  return room;
}

/** A field types the key; a button or a link takes the space bar. */
function keyTaken(target: EventTarget | null, key: string): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName)) return true;
  return key === ' ' && target.closest('button, a[href], summary, [role="button"]') !== null;
}

/** Whether the main button went down on the area's scroll bar, not on its blank inside. */
function onScrollBar(event: PointerEvent, area: HTMLElement): boolean {
  if (event.target !== area) return false;
  const x = event.clientX - area.getBoundingClientRect().left;
  return x >= area.clientLeft + area.clientWidth && x < area.offsetWidth;
}

/** The decision and the frames it asks for, made once per mounted list. */
function makeFollower(area: RefObject<HTMLElement | null>) {
  const decision = new FollowDecision();
  let frame = 0;
  const tick = () => {
    frame = 0;
    decision.frame();
    if (decision.wantsFrame) frame = requestAnimationFrame(tick);
  };
  const askFrame = () => {
    if (decision.wantsFrame && frame === 0) frame = requestAnimationFrame(tick);
  };
  return {
    decision,
    toEnd() {
      const element = area.current;
      if (!element) return;
      if (decision.resize(geometryOf(element)) === 'follow') element.scrollTop = element.scrollHeight;
      askFrame();
    },
    input(input: ReaderInput) {
      const element = area.current;
      if (!element) return;
      decision.input(input, () => geometryOf(element));
      askFrame();
    },
    onScroll() {
      const element = area.current;
      if (!element) return;
      decision.scroll(element.scrollTop, () => ({ height: element.scrollHeight, view: element.clientHeight }));
      askFrame();
    },
    stop() {
      cancelAnimationFrame(frame);
      frame = 0;
    },
  };
}

export function useFollowEnd(
  area: RefObject<HTMLElement | null>,
  content: RefObject<HTMLElement | null>,
  /** Changes when the content element comes or goes (empty state and list swap). */
  shown: boolean,
  deps: readonly unknown[],
) {
  const [follower] = useState(() => makeFollower(area));
  useEffect(() => () => follower.stop(), [follower]);

  // A conversation that is opened starts at its end.
  useLayoutEffect(() => {
    follower.decision.open();
    follower.toEnd();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);

  useEffect(() => {
    const element = content.current;
    if (!element || typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(follower.toEnd);
    observer.observe(element);
    // The area itself shrinks when the input below it grows.
    if (area.current) observer.observe(area.current);
    return () => observer.disconnect();
  }, [area, content, follower, shown]);

  // The reader's own ways of scrolling.
  useEffect(() => {
    const element = area.current;
    if (!element) return undefined;
    // With nothing focused, keys scroll from where the pointer last went down.
    let pressedInside = false;
    let touchStart: { x: number; y: number } | null = null;
    const inner = (target: EventTarget | null) => () => innerRoom(target, element);
    const onWheel = (event: WheelEvent) => {
      const { deltaX, deltaY, deltaMode, ctrlKey, target } = event;
      follower.input({ type: 'wheel', deltaX, deltaY, deltaMode, ctrlKey, inner: inner(target) });
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      const target = event.target;
      const focused = target instanceof Element && target !== document.body && target !== document.documentElement;
      follower.input({
        type: 'key',
        key: event.key,
        shiftKey: event.shiftKey,
        taken: keyTaken(target, event.key),
        toArea: focused ? element.contains(target) : pressedInside,
        inner: inner(target),
      });
    };
    const onAnyPress = (event: PointerEvent) => {
      pressedInside = event.target instanceof Node && element.contains(event.target);
    };
    const onPress = (event: PointerEvent) => {
      if (event.button === 0) follower.input({ type: 'press', onScrollBar: onScrollBar(event, element) });
    };
    const onTouchStart = (event: TouchEvent) => {
      const touch = event.touches[0];
      touchStart = touch && event.touches.length === 1 ? { x: touch.clientX, y: touch.clientY } : null;
    };
    const onTouchMove = (event: TouchEvent) => {
      const touch = event.touches[0];
      if (!touchStart || !touch) return;
      const dx = touch.clientX - touchStart.x;
      const dy = touch.clientY - touchStart.y;
      follower.input({ type: 'touch-move', dx, dy, inner: inner(event.target) });
    };
    // A finger's pointer is cancelled as soon as the engine scrolls with it: the touch events tell its end.
    const onPointerRelease = (event: PointerEvent) => {
      if (event.pointerType !== 'touch') follower.input({ type: 'release' });
    };
    const onTouchEnd = () => {
      touchStart = null;
      follower.input({ type: 'release' });
    };
    const passive = { passive: true };
    element.addEventListener('wheel', onWheel, passive);
    element.addEventListener('pointerdown', onPress, passive);
    element.addEventListener('touchstart', onTouchStart, passive);
    element.addEventListener('touchmove', onTouchMove, passive);
    window.addEventListener('pointerdown', onAnyPress, { passive: true, capture: true });
    window.addEventListener('keydown', onKey, passive);
    window.addEventListener('pointerup', onPointerRelease, passive);
    window.addEventListener('pointercancel', onPointerRelease, passive);
    window.addEventListener('touchend', onTouchEnd, passive);
    window.addEventListener('touchcancel', onTouchEnd, passive);
    return () => {
      element.removeEventListener('wheel', onWheel);
      element.removeEventListener('pointerdown', onPress);
      element.removeEventListener('touchstart', onTouchStart);
      element.removeEventListener('touchmove', onTouchMove);
      window.removeEventListener('pointerdown', onAnyPress, { capture: true });
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('pointerup', onPointerRelease);
      window.removeEventListener('pointercancel', onPointerRelease);
      window.removeEventListener('touchend', onTouchEnd);
      window.removeEventListener('touchcancel', onTouchEnd);
    };
  }, [area, follower]);

  return { onScroll: follower.onScroll };
}
