import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { createAppStore } from './app-store';
import { resetConversationCacheForTests } from './conversation-document';
import { resetStorageReportsForTests, STORAGE_WRITE_FAILED_TEXT } from './storage-failures';
import { setFeatureUsedReporter } from './feature-events';
import { installFakeBridge } from '../test/fake-bridge';
import type { ChatMessage, Conversation, ConversationDocument } from './types';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), warning: vi.fn() } }));

const KEY = 'Kavelund-conversations';

const user = (id: string, content: string): ChatMessage => ({ id, role: 'user', content, timestamp: 1 });
const assistant = (id: string, content = ''): ChatMessage => ({ id, role: 'assistant', content, timestamp: 2 });

function conversation(id: string, updatedAt: number, messages: ChatMessage[] = []): Conversation {
  return { id, title: id, createdAt: updatedAt, updatedAt, model: 'm', messages };
}

function storeDocument(conversations: Conversation[], activeId: string | null): void {
  const document: ConversationDocument = {
    version: 1,
    conversations: Object.fromEntries(conversations.map((c) => [c.id, c])),
    activeId,
  };
  localStorage.setItem(KEY, JSON.stringify(document));
}

const stored = (): ConversationDocument => JSON.parse(localStorage.getItem(KEY) ?? 'null') as ConversationDocument;

beforeEach(() => {
  resetConversationCacheForTests();
  resetStorageReportsForTests();
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.warning).mockClear();
});
afterEach(() => {
  delete window.__KAVELUND_BRIDGE__;
});

describe('store creation', () => {
  it('from empty storage: nothing open, default settings, a fresh anonymous id each load', () => {
    const first = createAppStore().getState();
    const second = createAppStore().getState();
    expect(first).toMatchObject({ conversations: [], activeId: null, messages: [], selectedModel: '' });
    expect(first.settings).toEqual({
      theme: 'system', apiUrl: '', apiKey: '', fontSize: 'default', defaultModel: '', defaultAgent: '',
      temperature: 0.7, maxTokens: 4096, speechEnabled: true, streamingEnabled: false,
    });
    expect(first.optInAnonId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(second.optInAnonId).not.toBe(first.optInAnonId);
    expect(localStorage.getItem('Kavelund-anon-id')).toBeNull();
  });

  it('works where the platform offers no randomUUID (plain http on a LAN address)', () => {
    Object.defineProperty(crypto, 'randomUUID', { value: undefined, configurable: true });
    try {
      const id = createAppStore().getState().optInAnonId;
      expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    } finally {
      Reflect.deleteProperty(crypto, 'randomUUID');
    }
  });

  it('reads the stored document sorted newest first, and the open conversation', () => {
    storeDocument([conversation('old', 1), conversation('new', 3, [user('u', 'hi')]), conversation('mid', 2)], 'new');
    const state = createAppStore().getState();
    expect(state.conversations.map((c) => c.id)).toEqual(['new', 'mid', 'old']);
    expect(state.messages).toEqual([user('u', 'hi')]);
  });

  it('settings merge over the defaults; unreadable ones give the defaults', () => {
    localStorage.setItem('Kavelund-settings', '{"theme":"dark","maxTokens":100}');
    expect(createAppStore().getState().settings).toMatchObject({ theme: 'dark', maxTokens: 100, temperature: 0.7 });
    localStorage.setItem('Kavelund-settings', '{oops');
    expect(createAppStore().getState().settings.theme).toBe('system');
  });
});

describe('conversation actions', () => {
  it.each([
    ['a 60-character text is cut to 50 and marked', 'x'.repeat(60), `${'x'.repeat(50)}...`],
    ['a 50-character text is taken whole', 'y'.repeat(50), 'y'.repeat(50)],
    ['a cut never splits a surrogate pair', `${'z'.repeat(49)}😀tail`, `${'z'.repeat(49)}...`],
    ['a pair that fits is kept', `${'z'.repeat(48)}😀tail`, `${'z'.repeat(48)}😀...`],
  ])('title: %s', (_name, text, title) => {
    const store = createAppStore();
    const id = store.getState().createConversation('m');
    store.getState().addMessage(id, user('u1', text));
    store.getState().addMessage(id, user('u2', 'second text does not retitle'));
    expect(stored().conversations[id]?.title).toBe(title);
    expect(store.getState().conversations[0]?.title).toBe(title);
  });

  it('addMessages stores several messages in one write, titled by the first user text', () => {
    const store = createAppStore();
    const id = store.getState().createConversation('m');
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    expect(store.getState().addMessages(id, [user('u', 'the question'), assistant('a')])).toBe(true);
    expect(setItem).toHaveBeenCalledTimes(1);
    setItem.mockRestore();
    expect(stored().conversations[id]?.messages.map((m) => m.id)).toEqual(['u', 'a']);
    expect(stored().conversations[id]?.title).toBe('the question');
    expect(store.getState().messages.map((m) => m.id)).toEqual(['u', 'a']);
    expect(store.getState().addMessages('missing', [user('x', 'y')])).toBe(false);
  });

  it('createConversation takes the argument, else the selected model, else "default"', () => {
    const store = createAppStore();
    const a = store.getState().createConversation('given');
    const b = store.getState().createConversation();
    store.getState().setSelectedModel('chosen');
    const c = store.getState().createConversation('');
    expect([a, b, c].map((id) => stored().conversations[id]?.model)).toEqual(['given', 'default', 'chosen']);
    expect(store.getState().activeId).toBe(c);
    expect(stored().activeId).toBe(c);
  });

  it('deleting the open conversation opens the oldest remaining in document order', () => {
    storeDocument([conversation('first', 1), conversation('second', 5, [user('s', 'x')]), conversation('third', 9)], 'third');
    const store = createAppStore();
    store.getState().deleteConversation('third');
    expect(store.getState().activeId).toBe('first');
    expect(stored().activeId).toBe('first');
    expect(Object.keys(stored().conversations)).toEqual(['first', 'second']);
  });

  it('deleting another conversation keeps the open one and its messages', () => {
    storeDocument([conversation('a', 1), conversation('b', 2, [user('m', 'keep')])], 'b');
    const store = createAppStore();
    store.getState().deleteConversation('a');
    expect(store.getState()).toMatchObject({ activeId: 'b', messages: [user('m', 'keep')] });
  });

  it('deleting the last conversation leaves none open', () => {
    storeDocument([conversation('only', 1)], 'only');
    const store = createAppStore();
    store.getState().deleteConversation('only');
    expect(store.getState()).toMatchObject({ activeId: null, messages: [], conversations: [] });
  });

  it('selecting an unknown id stores it and shows no messages', () => {
    storeDocument([conversation('a', 1, [user('m', 'x')])], 'a');
    const store = createAppStore();
    store.getState().selectConversation('ghost');
    expect(store.getState()).toMatchObject({ activeId: 'ghost', messages: [] });
    expect(stored().activeId).toBe('ghost');
  });

  it('a write to a conversation that is not open leaves the shown messages alone', () => {
    storeDocument([conversation('background', 1, [assistant('r')]), conversation('open', 2, [user('o', 'shown')])], 'open');
    const store = createAppStore();
    const shown = store.getState().messages;
    store.getState().addMessage('background', assistant('r2', 'late'));
    store.getState().updateLastAssistant('background', 'later');
    store.getState().updateMessage('background', 'r', 'edited');
    expect(store.getState().messages).toBe(shown);
    expect(stored().conversations['background']?.messages.map((m) => m.content)).toEqual(['edited', 'later']);
  });

  it('updateLastAssistant replaces only the members that are given', () => {
    const store = createAppStore();
    const id = store.getState().createConversation('m');
    store.getState().addMessage(id, { ...assistant('a'), usage: { total_tokens: 1 } });
    store.getState().updateLastAssistant(id, 'text', null, undefined, { engine: 'ollama' });
    expect(store.getState().messages[0]).toEqual({
      ...assistant('a', 'text'),
      usage: { total_tokens: 1 },
      telemetry: { engine: 'ollama' },
    });
  });

  it('updateLastAssistant and updateMessage leave user messages alone', () => {
    const store = createAppStore();
    const id = store.getState().createConversation('m');
    store.getState().addMessage(id, user('u', 'mine'));
    store.getState().updateLastAssistant(id, 'no');
    store.getState().updateMessage(id, 'u', 'no');
    expect(store.getState().messages).toEqual([user('u', 'mine')]);
  });
});

describe('storage that refuses writes', () => {
  it('leaves the store and storage as they were and shows one error toast', () => {
    const store = createAppStore();
    const id = store.getState().createConversation('m');
    const before = store.getState();
    const storedBefore = localStorage.getItem(KEY);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);

    expect(() => store.getState().addMessage(id, user('u', 'hello'))).not.toThrow();
    expect(store.getState().addMessages(id, [user('u', 'hello'), assistant('a')])).toBe(false);
    expect(store.getState().createConversation('m')).toBe('');
    store.getState().updateSettings({ theme: 'dark' });
    store.getState().setOptIn(true, 'n', 'e');

    expect(store.getState()).toBe(before);
    expect(localStorage.getItem(KEY)).toBe(storedBefore);
    expect(toast.error).toHaveBeenCalledWith(STORAGE_WRITE_FAILED_TEXT, { id: 'storage-write-failed' });
  });
});

describe('a stored document that cannot be read', () => {
  it.each([
    ['another version', '{"version":2,"conversations":{}}'],
    ['unparsable text', '{"version":1,'],
    ['a missing conversations member', '{"version":1}'],
  ])('%s is kept aside before the first write and the user is told once', (_name, text) => {
    localStorage.setItem(KEY, text);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const store = createAppStore();
    expect(store.getState().conversations).toEqual([]);
    store.getState().createConversation('m');
    store.getState().createConversation('m');

    const backups = Object.keys(localStorage).filter((key) => key.startsWith(`${KEY}-unreadable-`));
    expect(backups).toHaveLength(1);
    expect(localStorage.getItem(backups[0] ?? '')).toBe(text);
    expect(Object.keys(stored().conversations)).toHaveLength(2);
    expect(toast.warning).toHaveBeenCalledTimes(1);
  });

  it('is not overwritten when keeping it aside fails', () => {
    localStorage.setItem(KEY, '{"version":2}');
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const store = createAppStore();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    store.getState().createConversation('m');
    expect(localStorage.getItem(KEY)).toBe('{"version":2}');
    expect(store.getState().conversations).toEqual([]);
  });
});

describe('a stored document with malformed conversations', () => {
  const good = conversation('good', 1, [user('u', 'kept')]);

  it.each([
    ['an entry that is null', null],
    ['messages that are not a list', { ...conversation('bad', 2), messages: 'x' }],
  ])('%s: the store is created with the good ones, the bad entry is kept aside once', (_name, entry) => {
    localStorage.setItem(KEY, JSON.stringify({ version: 1, conversations: { good, bad: entry }, activeId: 'good' }));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const store = createAppStore();
    expect(store.getState().conversations).toEqual([good]);
    expect(store.getState().messages).toEqual([user('u', 'kept')]);

    store.getState().createConversation('m');
    store.getState().createConversation('m');
    const backups = Object.keys(localStorage).filter((key) => key.startsWith(`${KEY}-unreadable-`));
    expect(backups).toHaveLength(1);
    expect(JSON.parse(localStorage.getItem(backups[0] ?? '') ?? '')).toEqual({
      version: 1,
      conversations: { bad: entry },
      activeId: null,
    });
    expect(Object.keys(stored().conversations)).toHaveLength(3);
    expect(toast.warning).toHaveBeenCalledTimes(1);
  });

  it('when storage has no room to keep the bad entries aside, the user is told once and changes still save', () => {
    localStorage.setItem(KEY, JSON.stringify({ version: 1, conversations: { good, bad: null }, activeId: null }));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
      if (key.startsWith(`${KEY}-unreadable-`)) throw new DOMException('full', 'QuotaExceededError');
      setItem.call(this, key, value);
    });
    const store = createAppStore();
    const first = store.getState().createConversation('m');
    store.getState().addMessage(first, user('u2', 'still saved'));
    store.getState().createConversation('m');

    expect(Object.keys(stored().conversations)).toHaveLength(3);
    expect(stored().conversations[first]?.messages).toEqual([user('u2', 'still saved')]);
    expect(toast.warning).toHaveBeenCalledTimes(1);
    expect(vi.mocked(toast.warning).mock.calls[0]?.[0]).toMatch(/no room to keep them aside/);
    expect(toast.error).not.toHaveBeenCalled();
  });
});

describe('reading afresh', () => {
  it('picks up a change another window wrote', () => {
    const store = createAppStore();
    const id = store.getState().createConversation('m');
    const document = stored();
    document.conversations['other'] = conversation('other', 0);
    localStorage.setItem(KEY, JSON.stringify(document));
    store.getState().addMessage(id, user('u', 'x'));
    expect(Object.keys(stored().conversations)).toEqual([id, 'other']);
  });
});

describe('other actions', () => {
  it('keeps the newest 500 log entries', () => {
    const store = createAppStore();
    for (let i = 1; i <= 501; i++) {
      store.getState().addLogEntry({ timestamp: i, level: 'info', category: 'chat', message: `m${i}` });
    }
    const entries = store.getState().logEntries;
    expect(entries).toHaveLength(500);
    expect(entries[0]?.message).toBe('m2');
    expect(entries[499]?.message).toBe('m501');
    store.getState().clearLogs();
    expect(store.getState().logEntries).toEqual([]);
  });

  it.each([
    [
      'on no summary',
      null,
      { prompt_tokens: 3, completion_tokens: 4 },
      { total_calls: 1, total_prompt_tokens: 3, total_completion_tokens: 4, total_tokens: 7, local_cost: 0, per_provider: [] },
    ],
    [
      'on a summary, dropping unknown members',
      { total_calls: 2, total_tokens: 10, total_prompt_tokens: 4, total_completion_tokens: 6, local_cost: 1.5, per_provider: [{ provider: 'p', total_cost: 1 }], token_counting_version: 1, extra: true },
      { total_tokens: 5 },
      { total_calls: 3, total_prompt_tokens: 4, total_completion_tokens: 6, total_tokens: 15, local_cost: 1.5, per_provider: [{ provider: 'p', total_cost: 1 }], token_counting_version: 1 },
    ],
  ])('incrementSavings %s', (_name, previous, usage, expected) => {
    const store = createAppStore();
    store.getState().setSavings(previous as never);
    store.getState().incrementSavings(usage);
    expect(store.getState().savings).toEqual(expected);
  });

  it('setModels picks the first model only when none is selected', () => {
    const store = createAppStore();
    store.getState().setModels([]);
    expect(store.getState().selectedModel).toBe('');
    store.getState().setModels([{ id: 'a' }, { id: 'b' }]);
    expect(store.getState().selectedModel).toBe('a');
    store.getState().setModels([{ id: 'c' }]);
    expect(store.getState().selectedModel).toBe('a');
  });

  it('updateSettings merges and stores', () => {
    const store = createAppStore();
    store.getState().updateSettings({ apiUrl: 'http://x' });
    expect(JSON.parse(localStorage.getItem('Kavelund-settings') ?? '{}')).toMatchObject({ apiUrl: 'http://x', theme: 'system' });
  });

  it('setOptIn stores the choice and the anonymous id; the modal flag is remembered', () => {
    const store = createAppStore();
    store.getState().setOptIn(true, 'Ann', 'a@example.com');
    store.getState().markOptInModalSeen();
    const again = createAppStore().getState();
    expect(again).toMatchObject({
      optInEnabled: true,
      optInDisplayName: 'Ann',
      optInEmail: 'a@example.com',
      optInAnonId: store.getState().optInAnonId,
      optInModalSeen: true,
    });
  });

  it('stream state merges and resets', () => {
    const store = createAppStore();
    store.getState().setStreamState({ isStreaming: true, phase: 'Generating...' });
    expect(store.getState().streamState).toMatchObject({ isStreaming: true, phase: 'Generating...', content: '' });
    store.getState().resetStream();
    expect(store.getState().streamState).toEqual({ isStreaming: false, phase: '', elapsedMs: 0, activeToolCalls: [], content: '' });
  });
});

describe('importOverlayConversation', () => {
  const overlay = (messages: ChatMessage[]) => JSON.stringify({ id: 'ov', title: 'From overlay', messages });

  it('adds a new conversation without opening it and reports the feature', async () => {
    const reported = vi.fn();
    setFeatureUsedReporter(reported);
    installFakeBridge({ get_overlay_conversation: () => overlay([user('a', 'x')]) });
    storeDocument([conversation('open', 1, [user('o', 'y')])], 'open');
    const store = createAppStore();
    await store.getState().importOverlayConversation();
    expect(store.getState().conversations.map((c) => c.id)).toContain('ov');
    expect(store.getState()).toMatchObject({ activeId: 'open', messages: [user('o', 'y')] });
    expect(reported).toHaveBeenCalledWith('overlay');
    setFeatureUsedReporter(null);
  });

  it('ignores a copy with fewer messages and replaces one with more', async () => {
    storeDocument([{ ...conversation('ov', 1), messages: [user('a', '1'), user('b', '2')] }], null);
    const store = createAppStore();
    installFakeBridge({ get_overlay_conversation: () => overlay([user('a', '1')]) });
    await store.getState().importOverlayConversation();
    expect(stored().conversations['ov']?.messages).toHaveLength(2);
    installFakeBridge({ get_overlay_conversation: () => overlay([user('a', '1'), user('b', '2'), user('c', '3')]) });
    await store.getState().importOverlayConversation();
    expect(stored().conversations['ov']).toMatchObject({ title: 'From overlay', model: 'default' });
    expect(stored().conversations['ov']?.messages).toHaveLength(3);
  });

  it.each([['[]'], [''], ['not json'], ['{"id":"x","messages":[]}'], ['{"messages":[{}]}']])(
    'ends quietly on %j',
    async (answer) => {
      installFakeBridge({ get_overlay_conversation: () => answer });
      const store = createAppStore();
      await store.getState().importOverlayConversation();
      expect(localStorage.getItem(KEY)).toBeNull();
    },
  );

  it('ends quietly when the program lacks the command', async () => {
    installFakeBridge();
    await expect(createAppStore().getState().importOverlayConversation()).resolves.toBeUndefined();
  });
});
