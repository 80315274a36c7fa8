// Stands in for the browser's code worker in unit tests: queries wait until
// the test answers them, with the worker's own answers.
import type { CodeQuery } from '../features/chat/markdown/code-work';
import type { WorkerMessage } from '../features/chat/markdown/code-worker-client';

export class QueuedWorker {
  static current: QueuedWorker | null = null;
  onmessage: ((event: MessageEvent<WorkerMessage>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  queries: Array<{ id: number; query: CodeQuery }> = [];
  constructor() {
    QueuedWorker.current = this;
  }
  postMessage(message: { id: number; query: CodeQuery }) {
    this.queries.push(message);
  }
  terminate() {}
  /** Answers every open query; `answer` is the worker's (imported unmocked by the test). */
  answerAll(answer: (query: CodeQuery) => WorkerMessage['answer']) {
    for (const { id, query } of this.queries.splice(0)) this.onmessage?.({ data: { id, answer: answer(query) } } as MessageEvent<WorkerMessage>);
  }
}
