// The page's first frame: what is not needed to type into the chat is drawn
// after it, so the input shows (and works) as early as possible.
const HIDDEN_START_MS = 1000;

let drawn = false;
let waiting = false;
const listeners = new Set<() => void>();

function markDrawn(): void {
  if (drawn) return;
  drawn = true;
  for (const listener of listeners) listener();
  listeners.clear();
}

/** Starts waiting for the next frame to be drawn, once per page. */
function awaitFrame(): void {
  if (drawn || waiting) return;
  waiting = true;
  // A frame callback runs before that frame is drawn; the task queued from it
  // runs once the frame is out. A page started hidden draws no frames: the
  // timer lets it fill in anyway.
  if (typeof requestAnimationFrame !== 'function') return void setTimeout(markDrawn, 0);
  requestAnimationFrame(() => setTimeout(markDrawn, 0));
  setTimeout(markDrawn, HIDDEN_START_MS);
}

/** True once the page has drawn a frame since its first render asked. */
export function firstFrameDrawn(): boolean {
  awaitFrame();
  return drawn;
}

/** Calls `listener` once the first frame is drawn (at once if it already is); gives the cancel. */
export function whenFirstFrameDrawn(listener: () => void): () => void {
  if (drawn) {
    listener();
    return () => undefined;
  }
  awaitFrame();
  listeners.add(listener);
  return () => listeners.delete(listener);
}
