// Page script for the desktop follow check, bundled by follow.mjs and given to
// the window through its KAVELUND_BENCH_SCRIPT hook. It runs before the
// interface: stores the conversation (empty, or 500 messages), answers the
// chat request with a long mixed answer streamed fast, sends one message
// through the real input, and samples the distance from the visible bottom of
// the message area to the end of its content after each change of the
// content's size is laid out (the window paints once its size observers have
// run; this one is made after the page's own), during the stream and 2 s after.
// With `reader`, it also scrolls as a reader would (a wheel turn, then the
// position moved) 150 px up part-way, checks that new text leaves the view in
// place, and scrolls back to the end. With `input`, it makes an input that
// scrolls nothing of the message area part-way: a sideways swipe over a wide
// code block (`swipe`: a wheel of deltaX 200 and deltaY -3, and the block
// moved sideways as the engine would), or a press of the main button on the
// blank part of the area beside the messages, held while 3,000 more
// characters arrive (`press`).
import { storedDocument } from '../chat-stream/corpus';
import { mixedAnswer, pieces } from '../../e2e/support/mixed-answer';
import { sseBody } from '../support/scripted-stream';
import { CONVERSATIONS_KEY, answerChat, pageConfig, report, seedOnce, sendThroughInput, sleep, waitFor } from './window-page';

interface Config {
  history: boolean;
  chars: number;
  reader: boolean;
  input?: 'swipe' | 'press';
}
const config = pageConfig<Config>('__kavFollowConfig');

const CLOSING = 'The end of the answer.';
const wideLine = (n: number) => `  const row${n} = [${Array.from({ length: 40 }, (_, i) => `"cell ${n}.${i}"`).join(', ')}];`;
const WIDE_CODE = ['```ts', ...Array.from({ length: 8 }, (_, n) => wideLine(n)), '```'].join('\n');
const text = mixedAnswer(config.chars, CLOSING);
const answer = pieces(config.input === 'swipe' ? `The table of rows, as code:\n\n${WIDE_CODE}\n\n${text}` : text, 4);

seedOnce(() =>
  localStorage.setItem(
    CONVERSATIONS_KEY,
    config.history ? storedDocument(0) : JSON.stringify({ version: 1, conversations: {}, activeId: null }),
  ),
);

let streamEnded: () => void = () => {};
answerChat(() => new Response(sseBody(answer, { perTick: 8, tickMs: 4, onDone: () => streamEnded() }), { status: 200 }));

const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));

const fromEnd = (area: HTMLElement) => area.scrollHeight - area.clientHeight - area.scrollTop;

/** The reader's scroll: the wheel turn the page hears, then the move the engine would make. */
async function readerScroll(area: HTMLElement, by: number) {
  area.dispatchEvent(new WheelEvent('wheel', { deltaY: by, bubbles: true }));
  area.scrollTop += by;
  await frame();
  await frame();
}

async function readerCheck(area: HTMLElement) {
  await waitFor(() => area.scrollHeight - area.clientHeight > 1500, 'a scrollable answer');
  await readerScroll(area, -150);
  const box = area.getBoundingClientRect();
  const seen = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) as HTMLElement;
  const top = seen.getBoundingClientRect().top;
  const length = area.textContent?.length ?? 0;
  await waitFor(() => (area.textContent?.length ?? 0) > length + 2000, 'more text');
  const moved = seen.getBoundingClientRect().top - top;
  const away = fromEnd(area);
  await readerScroll(area, area.scrollHeight);
  return { movedPx: Math.round(moved), awayPx: Math.round(away), backPx: Math.round(fromEnd(area)) };
}

/** A sideways swipe over the wide code block, once it is shown. */
async function swipe(area: HTMLElement) {
  const wide = await waitFor(
    () => [...area.querySelectorAll<HTMLElement>('pre, pre > code')].find((e) => e.scrollWidth > e.clientWidth + 100),
    'a wide code block',
  );
  const box = wide.getBoundingClientRect();
  const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
  wide.dispatchEvent(new WheelEvent('wheel', { deltaX: 200, deltaY: -3, bubbles: true, ...at }));
  wide.scrollLeft += 200;
  return { swiped: Math.round(wide.scrollLeft) };
}

/** A press beside the messages, held while 3,000 more characters arrive. */
async function press(area: HTMLElement) {
  await waitFor(() => area.scrollHeight - area.clientHeight > 1500, 'a scrollable answer');
  const box = area.getBoundingClientRect();
  const column = (area.firstElementChild as HTMLElement).getBoundingClientRect();
  const blank = column.left - box.left;
  if (blank < 2) return { blankPx: blank };
  const at = { clientX: box.left + blank / 2, clientY: box.top + box.height / 2, button: 0, buttons: 1, bubbles: true };
  if (document.elementFromPoint(at.clientX, at.clientY) !== area) return { blankPx: blank, pressed: 'not the area' };
  area.dispatchEvent(new PointerEvent('pointerdown', { ...at, pointerType: 'mouse', isPrimary: true }));
  area.dispatchEvent(new MouseEvent('mousedown', at));
  const length = area.textContent?.length ?? 0;
  await waitFor(() => (area.textContent?.length ?? 0) > length + 3000, 'more text');
  const up = { ...at, buttons: 0 };
  area.dispatchEvent(new PointerEvent('pointerup', { ...up, pointerType: 'mouse', isPrimary: true }));
  area.dispatchEvent(new MouseEvent('mouseup', up));
  return { blankPx: Math.round(blank) };
}

async function main() {
  await waitFor(() => document.body, 'page body');
  if (config.history) await waitFor(() => document.querySelector('[data-message-id="h499"]'), 'the stored conversation');
  await sleep(1500);
  const done = new Promise<void>((resolve) => (streamEnded = resolve));
  await sendThroughInput('Write the long report');
  const area = await waitFor(() => document.querySelector<HTMLElement>('[data-testid="message-area"]'), 'message area');
  await waitFor(() => area.textContent?.includes('Write the long report'), 'the message in the list');
  const distances: number[] = [];
  let frames = 0;
  let sampling = true;
  const observer = new ResizeObserver(() => distances.push(fromEnd(area)));
  observer.observe(area);
  if (area.firstElementChild) observer.observe(area.firstElementChild);
  const count = () => {
    if (!sampling) return;
    frames += 1;
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
  const reader = config.reader ? await readerCheck(area) : null;
  const input = config.input === 'swipe' ? await swipe(area) : config.input === 'press' ? await press(area) : null;
  // Distances from here on: with the reader, after they came back to the end.
  const from = distances.length;
  await done;
  await waitFor(() => area.textContent?.includes(CLOSING), 'the end of the answer');
  await waitFor(() => document.querySelector('textarea:not([disabled])'), 'the input free again');
  await sleep(2000);
  sampling = false;
  observer.disconnect();
  const after = distances.slice(from);
  report('end', { frames, samples: after.length, worst: Math.max(0, ...after), over100: after.filter((d) => d > 100).length, reader, input });
}

main().catch((error) => report('failed', { error: String(error) }));
