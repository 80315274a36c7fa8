// Whether the message area follows its content to the end, decided from what
// the reader's input can scroll and from the area's geometry; no DOM here.
//
// Only the reader takes the view away, and only with an input that can move
// the area that way: a wheel turned mostly up or down that no inner scroller
// under the pointer takes first, a key that scrolls the area, a press on its
// scroll bar, a finger moved up or down. A move of 100 px or more up stops the
// following; coming back within 100 px of the end resumes it. Content that
// grows, shrinks or is replaced moves the scroll position as well (the engine
// keeps what is shown in place, a shorter end pulls the position up): such
// moves never count. A move while nothing was resized (the browser's find, a
// link to a place in the page), or one of 100 px or more up in a resized
// frame, is the reader's too.
//
// A reader's input that can move the area is awaited until its scroll lands,
// and the follow holds meanwhile so it does not cut the scroll short. The wait
// is counted in painted frames, not in time: a busy page paints few frames, so
// a scroll that reaches it seconds late still lands within the wait, while an
// input whose scroll never comes (the engine gave it to something else) holds
// the following for a moment only. Once it moves, it goes on until all a wheel
// or a key asked for has come (a busy engine may skip frames of a smooth
// scroll), or for a drag or a finger until a painted frame brings none of it.
// A wheel's or a key's move counts as at most what it asked for: content that
// changes above the view moves the position in the same scroll.

export const FOLLOW_DISTANCE_PX = 100;
/** What a wheel's line, or an arrow key, scrolls: about a line of text. */
export const LINE_PX = 40;
/** What a page key scrolls, as a share of the visible height. */
const PAGE_SHARE = 0.8;
/** Painted frames an input's scroll may take to land; the engine sends it within a frame or two. */
export const LANDING_FRAMES = 60;

/** The area's scroll position, content height and visible height. */
export interface Geometry {
  top: number;
  height: number;
  view: number;
}

/** Which ways the scrollers between the input's target and the area can still go. */
export interface InnerRoom {
  up: boolean;
  down: boolean;
}

export const NO_INNER_ROOM: InnerRoom = { up: false, down: false };

/** Read only when the input could move the area, so that most inputs cost no layout. */
type Lazy<T> = () => T;

export type ReaderInput =
  | { type: 'wheel'; deltaX: number; deltaY: number; deltaMode: number; ctrlKey: boolean; inner: Lazy<InnerRoom> }
  /**
   * `toArea`: the key goes to the area (the focus, or else the last press, is
   * in it); `taken`: a field types it or a button takes it.
   */
  | { type: 'key'; key: string; shiftKey: boolean; taken: boolean; toArea: boolean; inner: Lazy<InnerRoom> }
  /** A press of the main button on the area's own box; `onScrollBar` when on its scroll bar's strip. */
  | { type: 'press'; onScrollBar: boolean }
  /** A finger's move since it touched, in px (down is positive). */
  | { type: 'touch-move'; dx: number; dy: number; inner: Lazy<InnerRoom> }
  /** The button or finger let go. */
  | { type: 'release' };

/** Vertical px a key scrolls (negative up, infinite for Home and End); 0 when it scrolls nothing. */
export function keyScroll(key: string, shiftKey: boolean, view: number): number {
  switch (key) {
    case 'ArrowUp':
      return -LINE_PX;
    case 'ArrowDown':
      return LINE_PX;
    case 'PageUp':
      return -view * PAGE_SHARE;
    case 'PageDown':
      return view * PAGE_SHARE;
    case ' ':
      return (shiftKey ? -view : view) * PAGE_SHARE;
    case 'Home':
      return -Infinity;
    case 'End':
      return Infinity;
    default:
      return 0;
  }
}

/** Vertical px a wheel asks of the area; 0 for a zoom, a sideways swipe or less than a pixel. */
export function wheelScroll(deltaX: number, deltaY: number, deltaMode: number, ctrlKey: boolean, view: number): number {
  if (ctrlKey || Math.abs(deltaY) <= Math.abs(deltaX)) return 0;
  const px = deltaY * ([1, LINE_PX, view][deltaMode] ?? 1);
  return Math.abs(px) < 1 ? 0 : px;
}

/**
 * A reader's scroll under way: `waiting` for an input's scroll to land (held
 * while a button or a finger is down), then `moving` until it has all come.
 * `asked`: the px up that wheels or keys asked for (0 for a drag or a finger,
 * whose move is read from the position alone); `moved`: the px up seen since;
 * `frames`: painted frames since the input or its last scroll.
 */
interface Reader {
  phase: 'waiting' | 'moving';
  held: boolean;
  asked: number;
  moved: number;
  frames: number;
}

export class FollowDecision {
  private following = true;
  private reader: Reader | null = null;
  /** The position the view was followed to: the reader's move is measured from it. */
  private anchor = 0;
  /** The position at the last follow or scroll. */
  private lastTop = 0;
  /** The content or the area changed size since the last frame: a scroll now is likely its doing. */
  private resized = false;
  private scrolledThisFrame = false;

  get follows(): boolean {
    return this.following;
  }

  /** Whether the caller should report the next painted frame. */
  get wantsFrame(): boolean {
    return this.resized || (this.reader !== null && !this.reader.held);
  }

  /** A conversation was opened: it starts at its end. */
  open(): void {
    this.following = true;
    this.reader = null;
  }

  input(input: ReaderInput, geometry: Lazy<Geometry>): void {
    switch (input.type) {
      case 'wheel':
        this.scrollInput((view) => wheelScroll(input.deltaX, input.deltaY, input.deltaMode, input.ctrlKey, view), input.inner, geometry);
        return;
      case 'key':
        if (input.taken || !input.toArea) return;
        this.scrollInput((view) => keyScroll(input.key, input.shiftKey, view), input.inner, geometry);
        return;
      case 'press':
        if (input.onScrollBar) {
          const g = geometry();
          if (g.height > g.view) this.hold();
        }
        return;
      case 'touch-move': {
        if (Math.abs(input.dy) <= Math.abs(input.dx) || this.reader?.held) return;
        // A finger moved down scrolls up.
        const up = input.dy > 0;
        if (!(up ? input.inner().up : input.inner().down) && roomFor(up ? -1 : 1, geometry())) this.hold();
        return;
      }
      case 'release':
        if (this.reader?.held) {
          this.reader = { ...this.reader, phase: 'moving', held: false, frames: 0 };
          this.scrolledThisFrame = false;
        }
        return;
    }
  }

  /** The content or the area changed size (laid out): follow to the end, or hold. */
  resize(g: Geometry): 'follow' | 'hold' {
    this.resized = true;
    if (!this.following || this.reader) return 'hold';
    this.anchor = this.lastTop = Math.max(0, g.height - g.view);
    return 'follow';
  }

  /**
   * The area scrolled to `top`. `extent` reads its content and visible height,
   * asked only when needed: in a frame of a stream that read forces a layout.
   */
  scroll(top: number, extent: () => { height: number; view: number }): void {
    this.scrolledThisFrame = true;
    const resized = this.resized;
    // A change of size causes at most one scroll.
    this.resized = false;
    const movedUp = this.lastTop - top;
    const fromEnd = () => {
      const { height, view } = extent();
      return height - view - top;
    };
    const reader = this.reader;
    // The awaited scroll has landed.
    if (reader?.phase === 'waiting' && !reader.held && movedUp > 0) reader.phase = 'moving';
    if (reader && (reader.phase === 'moving' || reader.held)) {
      // The reader's own move, either way. Content changing above the view
      // moves the position too, so a wheel's or a key's move is at most what it asked for.
      reader.moved += movedUp;
      reader.frames = 0;
      const move = reader.asked > 0 ? Math.min(reader.asked, this.anchor - top) : this.anchor - top;
      if (this.following) this.following = move < FOLLOW_DISTANCE_PX || fromEnd() < FOLLOW_DISTANCE_PX;
      else this.resume(top, fromEnd());
    } else if (resized && (!this.following || movedUp < FOLLOW_DISTANCE_PX)) {
      // The content's doing: what the view shows stays where it was followed
      // to. Content does not take a reader away down to the end, though.
      this.anchor += top - this.lastTop;
      if (!this.following && movedUp < 0) this.resume(top, fromEnd());
    } else if (this.following) {
      // A find or a link: well away, or while nothing changed size.
      this.following = Math.min(fromEnd(), this.anchor - top) < FOLLOW_DISTANCE_PX;
    } else {
      this.resume(top, fromEnd());
    }
    this.lastTop = top;
  }

  /** A frame is being painted; its scrolls came before. */
  frame(): void {
    this.resized = false;
    const reader = this.reader;
    if (reader && !reader.held && !this.scrolledThisFrame) {
      // A frame without any of the scroll: the end of it once all that was
      // asked for has come; else the engine may only be late with the rest.
      const whole = reader.phase === 'moving' && (reader.asked === 0 || reader.moved >= reader.asked - 1);
      if (whole || ++reader.frames > LANDING_FRAMES) this.reader = null;
    }
    this.scrolledThisFrame = false;
  }

  private scrollInput(pixels: (view: number) => number, inner: Lazy<InnerRoom>, geometry: Lazy<Geometry>): void {
    // The view's height matters only to page keys and page-mode wheels.
    if (pixels(1) === 0) return;
    const g = geometry();
    const px = pixels(g.view);
    const up = px < 0;
    // The engine may have moved the view before the page hears of the input:
    // the room is measured from where the page last saw it.
    const top = up ? Math.max(g.top, this.lastTop) : Math.min(g.top, this.lastTop);
    if (!roomFor(up ? -1 : 1, { ...g, top }) || (up ? inner().up : inner().down)) return;
    if (up) {
      // Turns of the wheel while its scroll is under way add to it.
      const asked = Math.min(-px, top);
      if (this.reader?.held) return;
      if (this.reader) {
        this.reader.asked += asked;
        this.reader.frames = 0;
      } else {
        this.reader = { phase: 'waiting', held: false, asked, moved: 0, frames: 0 };
      }
      return;
    }
    // A move down that ends near the end resumes the following at once: its
    // scroll may land short of text that came in meanwhile.
    this.reader = null;
    if (g.height - g.view - g.top - px < FOLLOW_DISTANCE_PX && !this.following) this.resume(g.top, 0);
  }

  private hold(): void {
    this.reader = { phase: 'waiting', held: true, asked: 0, moved: 0, frames: 0 };
  }

  private resume(top: number, fromEnd: number): void {
    if (fromEnd >= FOLLOW_DISTANCE_PX) return;
    this.following = true;
    this.anchor = top;
  }
}

function roomFor(direction: -1 | 1, g: Geometry): boolean {
  return direction < 0 ? g.top > 0 : g.top < g.height - g.view - 0.5;
}
