// The page side of the desktop window benchmarks (see window.mjs): what a page
// script given to the window through its KAVELUND_BENCH_SCRIPT hook uses to
// read its configuration, set the interface up before it starts, drive the
// real input and report to the driver.

/** The configuration the driver set as `window[name]` before the script. */
export function pageConfig<T>(name: string): T {
  return (window as unknown as Record<string, T>)[name] as T;
}

const handler = (window as unknown as { webkit: { messageHandlers: Record<string, { postMessage(m: string): void }> } })
  .webkit.messageHandlers.kavelundBench;

/** One message to the driver, which reads it from the program's output. */
export const report = (event: string, data: Record<string, unknown> = {}) =>
  handler?.postMessage(JSON.stringify({ event, at: performance.now(), ...data }));

export const CONVERSATIONS_KEY = 'Kavelund-conversations';

/**
 * Runs `storeConversations` and marks the first-start pages seen, once per
 * home: the script runs again whenever the window loads the page anew.
 */
export function seedOnce(storeConversations: () => void) {
  if (localStorage.getItem('kavelund-bench-seeded') !== null) return;
  storeConversations();
  localStorage.setItem('Kavelund-optin-seen', 'true');
  localStorage.setItem('Kavelund-startup-page-seen', 'true');
  localStorage.setItem('kavelund-bench-seeded', 'true');
}

/** Answers the interface's chat request with `answer()`; every other request goes out as usual. */
export function answerChat(answer: () => Response) {
  const realFetch = window.fetch.bind(window);
  window.fetch = async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    return url.endsWith('/v1/chat/completions') ? answer() : realFetch(input, init);
  };
}

export const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
export const nextPaint = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

export async function waitFor<T>(find: () => T | null | undefined, what: string, timeoutMs = 60_000): Promise<T> {
  const until = performance.now() + timeoutMs;
  for (;;) {
    const found = find();
    if (found) return found;
    if (performance.now() > until) throw new Error(`no ${what}`);
    await sleep(50);
  }
}

/** Sends `text` as a user would: coordinator off, typed into the chat input, Enter pressed. */
export async function sendThroughInput(text: string) {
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
  await nextPaint();
  input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', keyCode: 13, bubbles: true }));
}
