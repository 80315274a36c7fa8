// The page's one code worker (code-worker.ts). Without a worker, or once it
// failed, askers are told so and do the work on the page.
import type { CodeAnswer, CodeQuery } from './code-work';

export interface WorkerMessage {
  id: number;
  answer: CodeAnswer;
}

let worker: Worker | null | undefined;
let nextId = 1;
const pending = new Map<number, (answer: CodeAnswer) => void>();
const goneListeners = new Set<() => void>();

function giveUp(reason: unknown): void {
  console.warn('[markdown] Code is highlighted on the page: no worker', reason);
  worker?.terminate();
  worker = null;
  pending.clear();
  for (const listener of [...goneListeners]) listener();
}

function start(): Worker | null {
  if (worker !== undefined) return worker;
  if (typeof Worker === 'undefined') return (worker = null);
  try {
    worker = new Worker(new URL('./code-worker.ts', import.meta.url), { type: 'module' });
  } catch (error) {
    giveUp(error);
    return null;
  }
  worker.onmessage = (event: MessageEvent<WorkerMessage>) => {
    const answered = pending.get(event.data.id);
    pending.delete(event.data.id);
    answered?.(event.data.answer);
  };
  worker.onerror = (event) => giveUp(event.message);
  return worker;
}

/** Sends a query to the worker; false when there is none. */
export function askWorker(query: CodeQuery, answered: (answer: CodeAnswer) => void): boolean {
  const running = start();
  if (!running) return false;
  const id = nextId++;
  pending.set(id, answered);
  running.postMessage({ id, query });
  return true;
}

/** Called when the worker fails: questions still open will not be answered. */
export function onWorkerGone(listener: () => void): () => void {
  goneListeners.add(listener);
  return () => goneListeners.delete(listener);
}
