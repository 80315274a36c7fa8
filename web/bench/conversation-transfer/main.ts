// Page side of the export and import benchmark: the real functions of the
// settings page against the browser's own page storage.
import { resetConversationCacheForTests } from '../../src/store/conversation-document';
import { exportConversations, exportText, importConversations } from '../../src/features/settings/conversation-transfer';

const KEY = 'Kavelund-conversations';

/** A version-1 document of about `chars` characters: 40-message conversations of mixed prose. */
function documentOf(chars: number): string {
  const conversations: Record<string, unknown> = {};
  const words = 'the ferry leaves at noon and the budget review moves to friday with fresh numbers'.split(' ');
  let size = 0;
  for (let c = 0; size < chars; c++) {
    const messages = Array.from({ length: 40 }, (_, m) => ({
      id: `m${c}-${m}`,
      role: m % 2 === 0 ? 'user' : 'assistant',
      content: Array.from({ length: 60 }, (_, w) => words[(c + m + w) % words.length]).join(' '),
      timestamp: 1_700_000_000_000 + m,
    }));
    const conversation = { id: `c${c}`, title: `Conversation ${c}`, createdAt: c, updatedAt: c, model: 'qwen2.5:7b', messages };
    conversations[`c${c}`] = conversation;
    size += JSON.stringify(conversation).length;
  }
  return JSON.stringify({ version: 1, conversations, activeId: null });
}

function time(run: () => void): number {
  const start = performance.now();
  run();
  return performance.now() - start;
}

declare global {
  interface Window {
    __bench: { seed(chars: number): number; exportOnce(): number; exportTextOnce(): number; importOnce(): Promise<number> };
  }
}

let text = '';

window.__bench = {
  seed(chars) {
    text = documentOf(chars);
    localStorage.clear();
    localStorage.setItem(KEY, text);
    return text.length;
  },
  exportTextOnce: () => time(() => void exportText()),
  exportOnce: () => time(() => exportConversations()),
  async importOnce() {
    // As from the file chooser: a file read as text, then checked and stored.
    const file = new File([text], 'Kavelund-export.json', { type: 'application/json' });
    resetConversationCacheForTests();
    const start = performance.now();
    const ok = importConversations(await file.text());
    const elapsed = performance.now() - start;
    if (!ok) throw new Error('import refused the benchmark document');
    return elapsed;
  },
};
