// A streamed reply is written to the stored conversation every 80 ms. This
// measures one such write with about 5 MB of history in local storage,
// against the plain approach of parsing and serialising the whole document.
import { bench, describe } from 'vitest';
import { createAppStore } from '../src/store/app-store';
import type { ChatMessage, ConversationDocument } from '../src/store/types';

// jsdom's storage enforces a 5 MB quota; the browser's is larger in bytes.
// An unlimited in-memory storage measures only the interface's own work.
class MemoryStorage implements Storage {
  private items = new Map<string, string>();
  get length() {
    return this.items.size;
  }
  clear() {
    this.items.clear();
  }
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
  setItem(key: string, value: string) {
    this.items.set(key, String(value));
  }
}

const storage = new MemoryStorage();
Object.defineProperty(window, 'localStorage', { value: storage, configurable: true });

const KEY = 'Kavelund-conversations';
const paragraph = 'Lorem ipsum dolor sit amet, **consectetur** adipiscing elit. `code` and more text. '.repeat(24);

function seed(): string {
  const messages: ChatMessage[] = [];
  for (let i = 0; i < 2600; i++) {
    messages.push({ id: `m${i}`, role: i % 2 ? 'assistant' : 'user', content: paragraph, timestamp: i });
  }
  const document: ConversationDocument = {
    version: 1,
    conversations: {
      big: { id: 'big', title: 'Long history', createdAt: 0, updatedAt: 0, model: 'm', messages },
      other: { id: 'other', title: 'Other', createdAt: 0, updatedAt: 0, model: 'm', messages: messages.slice(0, 40) },
    },
    activeId: 'big',
  };
  const text = JSON.stringify(document);
  storage.setItem(KEY, text);
  return text;
}

const seeded = seed();
console.log(`stored document: ${(seeded.length / 1e6).toFixed(2)} M characters`);

const store = createAppStore();
store.getState().addMessage('big', { id: 'reply', role: 'assistant', content: '', timestamp: 1 });
let reply = '';

describe('one throttled write of a streamed reply, 5 MB of history', () => {
  bench('updateLastAssistant (cached parse, per-message JSON, one join)', () => {
    reply += 'token ';
    store.getState().updateLastAssistant('big', reply);
  }, { time: 3000 });

  bench('plain read-change-write of the whole document', () => {
    reply += 'token ';
    const document = JSON.parse(storage.getItem(KEY) ?? '{}') as ConversationDocument;
    const messages = document.conversations['big']?.messages ?? [];
    const last = messages[messages.length - 1];
    if (last) last.content = reply;
    storage.setItem(KEY, JSON.stringify(document));
  }, { time: 3000 });
});
