// Benchmark page: the real chat page over a 500-message conversation, fed a
// long markdown answer by a scripted fetch; and the floor, which appends the
// same pieces as plain text to one element.
import '../../src/styles/index.css';
import { createRoot } from 'react-dom/client';
import { MemoryRouter } from 'react-router';
import { ChatPage } from '../../src/features/chat/page/ChatPage';
import { sendMessage } from '../../src/features/chat/input/send-message';
import { useAppStore } from '../../src/store';
import { markVisibleUpdates, timeStorageWrites } from '../support/page-probes';
import { appendAsText, sseBody } from '../support/scripted-stream';
import { answerPieces, storedDocument } from './corpus';

const params = new URLSearchParams(location.search);
const TOKENS = Number(params.get('tokens') ?? 20000);
const PER_TICK = Number(params.get('perTick') ?? 8);
const TICK_MS = Number(params.get('tickMs') ?? 4);
const VARIANT = params.get('variant') === 'code' ? 'code' : 'prose';
// Characters of the whole stored document: every write serialises all of it.
const STORED_CHARS = Number(params.get('stored') ?? 0);
const pieces = answerPieces(TOKENS, VARIANT);
let sent = 0;
let endedAt = 0;

let streamEnded: () => void = () => {};
const realFetch = window.fetch.bind(window);
window.fetch = async (input: RequestInfo | URL, init?: RequestInit) => {
  const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
  if (url.endsWith('/v1/chat/completions'))
    return new Response(
      sseBody(pieces, {
        perTick: PER_TICK,
        tickMs: TICK_MS,
        onTick: (count) => (sent = count),
        onDone: () => {
          endedAt = performance.now();
          streamEnded();
        },
      }),
      { status: 200 },
    );
  if (url.includes('/v1/') || url.includes('/api/')) return new Response('{}', { status: 404 });
  return realFetch(input, init);
};

const longTasks: number[] = [];
const longTaskStarts: number[] = [];
let runStart = 0;
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) {
    longTasks.push(entry.duration);
    longTaskStarts.push(entry.startTime - runStart);
  }
}).observe({ type: 'longtask', buffered: false });

const storage = timeStorageWrites();
const updates = markVisibleUpdates();

function seedHistory(): { historyId: string; otherId: string } {
  localStorage.setItem('Kavelund-conversations', storedDocument(STORED_CHARS));
  const store = useAppStore.getState();
  store.loadConversations();
  const otherId = store.createConversation('bench-model');
  store.selectConversation('history');
  return { historyId: 'history', otherId };
}

const nextPaint = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

const bench = {
  longTasks,
  longTaskStarts,
  progress: () => sent / pieces.length,
  /** Storage time and the visible-update marks since the last call. */
  take: () => {
    return { storageMs: storage.take(), updates: updates.splice(0), endedAt };
  },
  seedHistory,
  /** The stored reply holds every piece of the answer. */
  replyStored: () => {
    const last = useAppStore.getState().messages.at(-1);
    return last?.role === 'assistant' && last.content === pieces.join('') && (localStorage.getItem('Kavelund-conversations') ?? '').includes(JSON.stringify(last.content));
  },
  async runChat(): Promise<number> {
    useAppStore.setState({ selectedModel: 'bench-model' });
    const done = new Promise<void>((resolve) => (streamEnded = resolve));
    const start = performance.now();
    runStart = start;
    const running = sendMessage('Write the long report', false);
    await done;
    const streamed = performance.now() - start;
    await running;
    await nextPaint();
    console.log(
      `stream ended at ${streamed.toFixed(0)} ms, send ended at ${(performance.now() - start).toFixed(0)} ms`,
    );
    return performance.now() - start;
  },
  async runFloor(): Promise<number> {
    const target = document.getElementById('floor') as HTMLElement;
    const text = target.appendChild(document.createTextNode(''));
    const start = performance.now();
    await appendAsText(await window.fetch('/v1/chat/completions', { method: 'POST' }), text);
    await nextPaint();
    return performance.now() - start;
  },
  /** Time until the conversation's last message is on screen and painted. */
  async switchTo(id: string): Promise<number> {
    const start = performance.now();
    useAppStore.getState().selectConversation(id);
    const last = useAppStore.getState().messages.at(-1)?.id;
    for (let i = 0; i < 600 && last && !document.querySelector(`[data-message-id="${last}"]`); i++) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    await nextPaint();
    return performance.now() - start;
  },
  activeId: () => useAppStore.getState().activeId,
};
(window as unknown as { __bench: typeof bench }).__bench = bench;

// ?probe=1 (CHAT_BENCH_PROBE=1): log store updates whose redraw takes longer than 40 ms.
if (params.get('probe')) {
  const original = useAppStore.setState;
  (useAppStore as unknown as { setState: typeof original }).setState = ((partial: never, replace?: never) => {
    const t0 = performance.now();
    original(partial, replace);
    queueMicrotask(() => {
      const d = performance.now() - t0;
      if (d > 40) console.log(`setState+render ${d.toFixed(0)} ms keys=${Object.keys(partial ?? {}).join(',')}`);
    });
  }) as typeof original;
}

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <MemoryRouter>
      <ChatPage />
    </MemoryRouter>,
  );
}
