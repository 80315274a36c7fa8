// Worker that guesses code languages away from the page's main thread.
import { detectLanguage } from './language-detection';

export interface LanguageQuery {
  id: number;
  text: string;
}

export interface LanguageAnswer {
  id: number;
  language: string | null;
}

self.onmessage = (event: MessageEvent<LanguageQuery>) => {
  const { id, text } = event.data;
  const answer: LanguageAnswer = { id, language: detectLanguage(text) };
  self.postMessage(answer);
};
