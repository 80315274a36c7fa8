// Worker that guesses code languages and highlights long listings.
import { answerQuery, type CodeQuery } from './code-work';

self.onmessage = (event: MessageEvent<{ id: number; query: CodeQuery }>) => {
  const { id, query } = event.data;
  self.postMessage({ id, answer: answerQuery(query) });
};
