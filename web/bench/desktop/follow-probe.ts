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
// place, and scrolls back to the end.
import { storedDocument } from '../chat-stream/corpus';
import { mixedAnswer, pieces } from '../../e2e/support/mixed-answer';
import { sseBody } from '../support/scripted-stream';

interface Config {
  history: boolean;
  chars: number;
  reader: boolean;
}
const config = (window as unknown as { __kavFollowConfig: Config }).__kavFollowConfig;
const handler = (window as unknown as { webkit: { messageHandlers: Record<string, { postMessage(m: string): void }> } })
  .webkit.messageHandlers.kavelundBench;
const report = (event: string, data: Record<string, unknown> = {}) =>
  handler?.postMessage(JSON.stringify({ event, at: performance.now(), ...data }));

const CLOSING = 'The end of the answer.';
const answer = pieces(mixedAnswer(config.chars, CLOSING), 4);

const KEY = 'Kavelund-conversations';
if (localStorage.getItem('kavelund-bench-seeded') === null) {
  localStorage.setItem(KEY, config.history ? storedDocument(0) : JSON.stringify({ version: 1, conversations: {}, activeId: null }));
  localStorage.setItem('Kavelund-optin-seen', 'true');
  localStorage.setItem('Kavelund-startup-page-seen', 'true');
  localStorage.setItem('kavelund-bench-seeded', 'true');
}

let streamEnded: () => void = () => {};
const realFetch = window.fetch.bind(window);
window.fetch = async (input: RequestInfo | URL, init?: RequestInit) => {
  const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
  if (url.endsWith('/v1/chat/completions')) {
    return new Response(sseBody(answer, { perTick: 8, tickMs: 4, onDone: () => streamEnded() }), { status: 200 });
  }
  return realFetch(input, init);
};

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));

async function waitFor<T>(find: () => T | null | undefined, what: string, timeoutMs = 60_000): Promise<T> {
  const until = performance.now() + timeoutMs;
  for (;;) {
    const found = find();
    if (found) return found;
    if (performance.now() > until) throw new Error(`no ${what}`);
    await sleep(50);
  }
}

async function sendThroughInput(text: string) {
  const coordinator = await waitFor(
    () => document.querySelector<HTMLButtonElement>('button[title^="Orvik Coordinator"]'),
    'coordinator switch',
  );
  if (coordinator.title.endsWith('on')) coordinator.click();
  const input = await waitFor(
    () => document.querySelector<HTMLTextAreaElement>('textarea[placeholder="Message Kavelund..."]'),
    'chat input with a model chosen',
  );
  const setValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')?.set;
  setValue?.call(input, text);
  input.dispatchEvent(new Event('input', { bubbles: true }));
  await frame();
  input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', keyCode: 13, bubbles: true }));
}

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
  // Distances from here on: with the reader, after they came back to the end.
  const from = distances.length;
  await done;
  await waitFor(() => area.textContent?.includes(CLOSING), 'the end of the answer');
  await waitFor(() => document.querySelector('textarea:not([disabled])'), 'the input free again');
  await sleep(2000);
  sampling = false;
  observer.disconnect();
  const after = distances.slice(from);
  report('end', { frames, samples: after.length, worst: Math.max(0, ...after), over100: after.filter((d) => d > 100).length, reader });
}

main().catch((error) => report('failed', { error: String(error) }));
