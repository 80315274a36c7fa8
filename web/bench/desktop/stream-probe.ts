// Page script for the desktop streaming benchmark, bundled by stream.mjs and
// given to the window through its KAVELUND_BENCH_SCRIPT hook. It runs before
// the interface: stores a 500-message conversation (and, for the storage
// case, other conversations of the configured size), answers the chat
// request with the same scripted stream as the Chromium benchmark, sends one
// message through the real input, and reports to the driver, which reads the
// web process's main-thread CPU time at each report. The floor appends the
// same pieces as plain text to one element instead.
import { answerPieces, storedDocument } from '../chat-stream/corpus';
import { markVisibleUpdates, timeStorageWrites } from '../support/page-probes';
import { appendAsText, sseBody } from '../support/scripted-stream';
import { CONVERSATIONS_KEY, answerChat, nextPaint, pageConfig, report, seedOnce, sendThroughInput, sleep, waitFor } from './window-page';

interface Config {
  mode: 'chat' | 'floor';
  tokens: number;
  variant: 'prose' | 'code';
  stored: number;
}
const config = pageConfig<Config>('__kavBenchConfig');

const PER_TICK = 8;
const TICK_MS = 4;
const LONG_TASK_MS = 50;
const pieces = answerPieces(config.tokens, config.variant);
let sent = 0;
let nextProgress = 0.05;
const PROGRESS_MARKS = [0.05, 0.25, 0.75, 0.95];

function markProgress() {
  const progress = sent / pieces.length;
  while (nextProgress <= progress && nextProgress <= 1) {
    report('progress', { progress: nextProgress });
    nextProgress = PROGRESS_MARKS.find((p) => p > nextProgress) ?? 2;
  }
}

// --- stored history, before the interface reads it -----------------------
seedOnce(() => {
  const document = storedDocument(config.stored);
  try {
    localStorage.setItem(CONVERSATIONS_KEY, document);
    report('seeded', { characters: document.length });
  } catch (error) {
    report('seeded', { characters: document.length, refused: String(error) });
  }
});

// --- what the figures are read from ---------------------------------------
let streamEnded: () => void = () => {};
const onTick = (count: number) => {
  sent = count;
  markProgress();
};
answerChat(
  () => new Response(sseBody(pieces, { perTick: PER_TICK, tickMs: TICK_MS, onTick, onDone: () => streamEnded() }), { status: 200 }),
);

const storage = timeStorageWrites(CONVERSATIONS_KEY);
let updates: number[] = [];

// Long tasks: the observer where the engine has it, else the lateness of a
// 10 ms timer chain (a timer that fires over 50 ms late waited on a long task).
const longTaskSupported = PerformanceObserver.supportedEntryTypes?.includes('longtask') ?? false;
const longTasks: number[] = [];
let lagProbe = false;
function startLongTaskWatch() {
  if (longTaskSupported) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longTasks.push(entry.duration);
    }).observe({ type: 'longtask' });
    return;
  }
  lagProbe = true;
  const PERIOD = 10;
  let expected = performance.now() + PERIOD;
  const tick = () => {
    if (!lagProbe) return;
    const now = performance.now();
    const late = now - expected;
    if (late > LONG_TASK_MS) longTasks.push(late);
    expected = now + PERIOD;
    setTimeout(tick, PERIOD);
  };
  setTimeout(tick, PERIOD);
}

async function runFloor() {
  const target = document.body.appendChild(document.createElement('div'));
  target.style.cssText = 'position:fixed;inset:0;overflow:hidden;z-index:99999;background:#fff;color:#000;white-space:pre-wrap';
  const text = target.appendChild(document.createTextNode(''));
  await nextPaint();
  report('start');
  await appendAsText(await window.fetch('/v1/chat/completions', { method: 'POST' }), text);
  await nextPaint();
}

async function runChat() {
  const done = new Promise<void>((resolve) => (streamEnded = resolve));
  report('start');
  await sendThroughInput('Write the long report');
  await done;
  await nextPaint();
}

async function main() {
  await waitFor(() => document.body, 'page body');
  // The stored conversation drawn and the machine quiet before anything counts.
  await waitFor(() => document.querySelector('[data-message-id="h499"]'), 'the stored conversation on screen');
  await sleep(3000);
  updates = markVisibleUpdates();
  startLongTaskWatch();
  const start = performance.now();
  if (config.mode === 'floor') await runFloor();
  else await runChat();
  const streamedAt = performance.now();
  lagProbe = false;
  report('end', {
    wallMs: streamedAt - start,
    longTaskSource: longTaskSupported ? 'observer' : 'timer lag',
    longTasks,
    updates: updates.filter((t) => t >= start && t <= streamedAt),
    storageMs: storage.take(),
    storageWrites: storage.ofKey,
  });
  // The last write after the stream: the stored reply must hold every piece.
  await sleep(1500);
  const stored = localStorage.getItem(CONVERSATIONS_KEY) ?? '';
  report('stored', { complete: config.mode === 'floor' || stored.includes(JSON.stringify(pieces.slice(-20).join('')).slice(1, -1)) });
  if (config.stored > 0) report('document-writes', { writes: await wholeDocumentWrites() });
}

/** The plain way to store one change: read, parse, serialise and write the whole document. */
async function wholeDocumentWrites() {
  const writes = [];
  for (let i = 0; i < 10; i++) {
    const t0 = performance.now();
    const document = JSON.parse(localStorage.getItem(CONVERSATIONS_KEY) ?? '{}') as { conversations: Record<string, { updatedAt: number }> };
    const t1 = performance.now();
    const history = document.conversations.history;
    if (history) history.updatedAt += 1;
    const text = JSON.stringify(document);
    const t2 = performance.now();
    storage.untimed(localStorage, CONVERSATIONS_KEY, text);
    const t3 = performance.now();
    writes.push({ parse: t1 - t0, serialise: t2 - t1, store: t3 - t2 });
    await sleep(100);
  }
  return writes;
}

main().catch((error) => report('failed', { error: String(error) }));
