import { describe, expect, it } from 'vitest';
import { FollowDecision, LANDING_FRAMES, NO_INNER_ROOM, type InnerRoom, type ReaderInput } from './follow-decision';

/**
 * A message area as the engine runs it, one painted frame at a time: the
 * inputs of a frame come first, then its scroll event (when the position
 * changed), then the animation callbacks, then layout and the size observer,
 * where the follow runs. The clock is the frame count.
 */
class Area {
  readonly decision = new FollowDecision();
  readonly view = 700;
  top = 0;
  height: number;
  /** Distance from the end after each frame's layout, as painted. */
  readonly painted: number[] = [];
  private dispatched = 0;

  constructor(height: number) {
    this.height = height;
    this.decision.open();
    this.frame({ below: 0.001 });
    this.frame();
  }

  get fromEnd(): number {
    return this.height - this.view - this.top;
  }

  readonly geometry = () => ({ top: this.top, height: this.height, view: this.view });

  input(input: ReaderInput): void {
    this.decision.input(input, this.geometry);
  }

  /** The engine moves the view: an input's scroll landing, the browser's find, a link. */
  move(px: number): void {
    this.top = Math.min(Math.max(0, this.top + px), Math.max(0, this.height - this.view));
  }

  /** One painted frame, in which the content may grow below or above the view (negative: shrink). */
  frame(change: { below?: number; above?: number } = {}): void {
    if (this.top !== this.dispatched) {
      this.dispatched = this.top;
      this.decision.scroll(this.top, () => ({ height: this.height, view: this.view }));
    }
    this.decision.frame();
    const { below = 0, above = 0 } = change;
    if (below !== 0 || above !== 0) {
      this.height = Math.max(this.view / 2, this.height + below + above);
      // The engine keeps what is shown in place; a shorter end pulls the position up.
      this.move(above);
      if (this.decision.resize(this.geometry()) === 'follow') this.top = Math.max(0, this.height - this.view);
    }
    this.painted.push(this.fromEnd);
  }

  /** `frames` frames of a stream, each adding `px` at the end. */
  stream(frames: number, px = 30): void {
    for (let i = 0; i < frames; i++) this.frame({ below: px });
  }
}

const wheel = (deltaY: number, deltaX = 0, inner: InnerRoom = NO_INNER_ROOM, ctrlKey = false): ReaderInput => ({
  type: 'wheel',
  deltaX,
  deltaY,
  deltaMode: 0,
  ctrlKey,
  inner: () => inner,
});

const key = (name: string, options: { shiftKey?: boolean; taken?: boolean; toArea?: boolean; inner?: InnerRoom } = {}): ReaderInput => ({
  type: 'key',
  key: name,
  shiftKey: options.shiftKey ?? false,
  taken: options.taken ?? false,
  toArea: options.toArea ?? true,
  inner: () => options.inner ?? NO_INNER_ROOM,
});

const touch = (dx: number, dy: number): ReaderInput => ({ type: 'touch-move', dx, dy, inner: () => NO_INNER_ROOM });
const RELEASE: ReaderInput = { type: 'release' };
const UP_ROOM: InnerRoom = { up: true, down: false };

/** A long answer streaming, followed to its end. */
const streaming = () => {
  const area = new Area(3000);
  area.stream(10);
  return area;
};

/** Away from the end: the reader scrolled 400 px up. */
const away = () => {
  const area = streaming();
  area.input(wheel(-400));
  area.move(-400);
  area.stream(3);
  return area;
};

/** An input during a stream that scrolls nothing of the area: every frame stays at the end. */
const scrollsNothing = (name: string, input: ReaderInput, frames = 300, start: () => Area = streaming): Case => ({
  name,
  run: () => {
    const area = start();
    area.input(input);
    area.stream(frames);
    return area;
  },
  follows: true,
  steady: true,
});

/** An input whose scroll of `px` reaches the page `late` frames after it (during a stream). */
const inputMoving = (input: ReaderInput, px: number, start: () => Area = streaming, late = 0) => {
  const area = start();
  area.input(input);
  area.stream(late);
  area.move(px);
  area.stream(60);
  return area;
};

/** A button or a finger down for `frames` frames of a stream, moving nothing, then let go. */
const heldThenLetGo = (input: ReaderInput, frames: number) => {
  const area = streaming();
  area.input(input);
  area.stream(frames);
  area.input(RELEASE);
  area.stream(frames);
  return area;
};

/** `steady`: every frame after the input is painted within 100 px of the end. */
interface Case {
  name: string;
  run: () => Area;
  follows: boolean;
  steady?: boolean;
}

const cases: Case[] = [
  {
    name: 'a wheel turned 150 px up stops the following; the view stays where it was left',
    run: () => inputMoving(wheel(-150), -150),
    follows: false,
  },
  {
    name: 'a wheel turned 60 px up keeps following',
    run: () => inputMoving(wheel(-60), -60),
    follows: true,
  },
  {
    name: 'a smooth wheel scroll of 150 px, 30 px a frame, is not pulled back half-way',
    run: () => {
      const area = streaming();
      area.input(wheel(-150));
      for (let i = 0; i < 5; i++) {
        area.move(-30);
        area.frame({ below: 30 });
      }
      area.stream(5);
      return area;
    },
    follows: false,
  },
  {
    name: 'a smooth wheel scroll of 150 px with a frame the engine sends none of is not cut short',
    run: () => {
      const area = streaming();
      area.input(wheel(-150));
      for (const step of [-30, -30, 0, 0, -30, -30, -30]) {
        area.move(step);
        area.frame({ below: 30 });
      }
      area.stream(5);
      return area;
    },
    follows: false,
  },
  {
    name: 'a wheel turned 60 px up as content above the view shrinks by 60 px, in one scroll, keeps following',
    run: () => {
      const area = streaming();
      area.input(wheel(-60));
      area.frame({ above: -60, below: 200 });
      area.move(-60);
      area.stream(60);
      return area;
    },
    follows: true,
  },
  {
    name: 'a wheel turned 60 px up whose scroll comes only in part follows again after the wait',
    run: () => {
      const area = streaming();
      area.input(wheel(-60));
      area.move(-30);
      area.stream(LANDING_FRAMES + 2);
      return area;
    },
    follows: true,
  },
  scrollsNothing('a wheel turned down at the end keeps following', wheel(120), 30),
  {
    name: 'a wheel turned down near the end resumes the following at once',
    run: () => {
      const area = away();
      area.input(wheel(450));
      area.stream(2);
      area.move(450);
      area.stream(5);
      return area;
    },
    follows: true,
  },
  {
    name: 'a wheel turned down from 400 px away whose scroll came before the page heard of it resumes the following',
    run: () => {
      const area = away();
      area.move(1e6);
      area.input(wheel(450));
      area.stream(5);
      return area;
    },
    follows: true,
  },
  scrollsNothing('a sideways swipe over a code block (deltaX 200, deltaY -3) moves nothing here', wheel(-3, 200)),
  scrollsNothing('a wheel turned up while the answer is shorter than the area scrolls nothing', wheel(-150), 60, () => new Area(400)),
  scrollsNothing('a wheel turned up over an inner scroller that can still go up scrolls that one', wheel(-150, 0, UP_ROOM)),
  {
    name: 'a wheel turned up over an inner scroller at its top scrolls the area',
    run: () => inputMoving(wheel(-150, 0, { up: false, down: true }), -150),
    follows: false,
  },
  scrollsNothing('a wheel with the control key zooms and scrolls nothing', wheel(-150, 0, NO_INNER_ROOM, true), 60),
  {
    name: 'a drag of the scroll bar 200 px up stops the following, its last move after the release too',
    run: () => {
      const area = streaming();
      area.input({ type: 'press', onScrollBar: true });
      area.stream(10);
      area.move(-50);
      area.stream(1);
      area.move(-50);
      area.input(RELEASE);
      area.frame();
      area.move(-100);
      area.stream(10);
      return area;
    },
    follows: false,
  },
  {
    name: 'a press on the scroll bar that moves nothing holds the view while down, then follows again',
    run: () => heldThenLetGo({ type: 'press', onScrollBar: true }, 3),
    follows: true,
  },
  {
    name: 'a press on the blank part of the area holds nothing',
    run: () => heldThenLetGo({ type: 'press', onScrollBar: false }, 100),
    follows: true,
    steady: true,
  },
  {
    name: 'the up arrow (a line) keeps following',
    run: () => inputMoving(key('ArrowUp'), -40),
    follows: true,
  },
  scrollsNothing('the down arrow at the end keeps following', key('ArrowDown'), 30),
  ...['PageUp', 'Home'].map((name) => ({
    name: `${name} stops the following`,
    run: () => inputMoving(key(name), name === 'Home' ? -Infinity : -560),
    follows: false,
  })),
  {
    name: 'shift and space (a page up) stops the following',
    run: () => inputMoving(key(' ', { shiftKey: true }), -560),
    follows: false,
  },
  ...['End', 'PageDown', ' '].map((name) => ({
    name: `${JSON.stringify(name)} from 400 px away resumes the following`,
    run: () => {
      const area = away();
      area.input(key(name));
      area.stream(3);
      area.move(1e6);
      area.stream(3);
      return area;
    },
    follows: true,
  })),
  {
    name: 'the down arrow from 400 px away leaves the view away',
    run: () => inputMoving(key('ArrowDown'), 40, away),
    follows: false,
  },
  ...['PageUp', 'Home', 'ArrowUp', ' '].map((name) =>
    scrollsNothing(`${JSON.stringify(name)} typed into a text field scrolls nothing`, key(name, { taken: true })),
  ),
  scrollsNothing('PageUp for the focus outside the area scrolls nothing here', key('PageUp', { toArea: false })),
  scrollsNothing('PageUp in a focused inner scroller that can go up scrolls that one', key('PageUp', { inner: UP_ROOM })),
  {
    name: 'a touch fling down the page stops the following, its moves after the finger left too',
    run: () => {
      const area = streaming();
      area.input(touch(4, 30));
      area.move(-30);
      area.frame({ below: 30 });
      area.input(touch(6, 60));
      area.move(-30);
      area.input(RELEASE);
      for (let i = 0; i < 8; i++) {
        area.move(-20);
        area.frame({ below: 30 });
      }
      area.stream(5);
      return area;
    },
    follows: false,
  },
  {
    name: 'a sideways touch move scrolls nothing here',
    run: () => heldThenLetGo(touch(200, -10), 100),
    follows: true,
    steady: true,
  },
  {
    name: 'the browser finding text far above stops the following',
    run: () => {
      const area = streaming();
      area.move(-2000);
      area.stream(5);
      return area;
    },
    follows: false,
  },
  {
    name: 'the browser finding text far above in a frame whose content grew stops the following',
    run: () => {
      const area = streaming();
      area.frame({ below: 30 });
      area.move(-2000);
      area.stream(5);
      return area;
    },
    follows: false,
  },
  {
    name: 'earlier messages growing above the view are followed past',
    run: () => {
      const area = streaming();
      for (let i = 0; i < 20; i++) area.frame({ above: 400, below: 30 });
      area.stream(5);
      return area;
    },
    follows: true,
    steady: true,
  },
  {
    name: 'the content shrinking at the end keeps following',
    run: () => {
      const area = streaming();
      area.frame({ below: -300 });
      area.stream(5);
      return area;
    },
    follows: true,
    steady: true,
  },
  {
    name: 'content growing above the view of a reader away leaves them away',
    run: () => {
      const area = away();
      area.frame({ above: 500 });
      area.stream(5);
      return area;
    },
    follows: false,
  },
  {
    name: 'a wheel turned 150 px up whose scroll lands as late as the wait allows stops the following',
    run: () => inputMoving(wheel(-150), -150, streaming, LANDING_FRAMES),
    follows: false,
  },
  {
    name: 'a wheel turned up whose scroll never comes holds the following only for the wait',
    run: () => {
      const area = streaming();
      area.input(wheel(-150));
      area.stream(LANDING_FRAMES + 2);
      return area;
    },
    follows: true,
  },
  {
    name: 'a wheel turned 150 px up whose scroll lands 300 frames late, past the wait, still stops the following',
    run: () => inputMoving(wheel(-150), -150, streaming, 300),
    follows: false,
  },
  {
    name: 'a wheel turned 60 px up whose scroll lands 300 frames late keeps following',
    run: () => inputMoving(wheel(-60), -60, streaming, 300),
    follows: true,
  },
  {
    name: 'a reader away who drags the scroll bar back within 100 px of the end is followed again',
    run: () => {
      const area = away();
      area.input({ type: 'press', onScrollBar: true });
      area.move(area.fromEnd - 60);
      area.frame();
      area.input(RELEASE);
      area.stream(5);
      return area;
    },
    follows: true,
  },
];

describe('following the end of the message area', () => {
  it.each(cases)('$name', ({ run, follows, steady }) => {
    const area = run();
    expect(area.decision.follows).toBe(follows);
    if (follows) expect(area.fromEnd).toBe(0);
    else expect(area.fromEnd).toBeGreaterThanOrEqual(100);
    if (steady) expect(Math.max(...area.painted)).toBeLessThanOrEqual(100);
  });

  it('leaves the view exactly where a reader away left it while the answer grows', () => {
    const area = away();
    const top = area.top;
    area.stream(200);
    expect(area.top).toBe(top);
  });
});
