import { afterEach, describe, expect, it, vi } from 'vitest';
import { resetConversationCacheForTests } from '../../store/conversation-document';
import { useAppStore } from '../../store';
import { clearConversations, exportFileName, exportText, importConversations } from './conversation-transfer';

const KEY = 'Kavelund-conversations';

function conversation(id: string, messages: unknown = [{ id: 'm1', role: 'user', content: 'hello', timestamp: 1 }]) {
  return { id, title: `Chat ${id}`, createdAt: 1, updatedAt: 2, model: 'llama3.2:3b', messages };
}

const documentText = (conversations: unknown, extra: Record<string, unknown> = {}) =>
  JSON.stringify({ version: 1, conversations, activeId: null, ...extra });

function largeDocument(targetChars: number): string {
  const conversations: Record<string, unknown> = {};
  const content = 'x'.repeat(1000);
  for (let i = 0; JSON.stringify(conversations).length < targetChars; i++) {
    conversations[`c${i}`] = conversation(`c${i}`, Array.from({ length: 50 }, (_, n) => ({ id: `m${n}`, role: 'assistant', content, timestamp: n })));
  }
  return documentText(conversations);
}

afterEach(() => {
  resetConversationCacheForTests();
});

describe('export file name', () => {
  it.each([
    ['2026-03-01T00:00:00.000Z', 'Kavelund-export-2026-03-01.json'],
    ['2026-02-28T23:59:59.999Z', 'Kavelund-export-2026-02-28.json'],
    ['2026-12-31T23:30:00-05:00', 'Kavelund-export-2027-01-01.json'],
    ['2027-01-01T00:30:00+01:00', 'Kavelund-export-2026-12-31.json'],
    ['2028-02-29T00:00:00.000Z', 'Kavelund-export-2028-02-29.json'],
  ])('%s gives %s', (instant, name) => {
    expect(exportFileName(new Date(instant))).toBe(name);
  });

  it('exports the stored text as it is, or "{}"', () => {
    expect(exportText()).toBe('{}');
    window.localStorage.setItem(KEY, ' {"version":1} ');
    expect(exportText()).toBe(' {"version":1} ');
  });
});

describe('import', () => {
  const before = documentText({ kept: conversation('kept') });

  it.each([
    ['a version-1 export', documentText({ a: conversation('a'), b: conversation('b', []) }), ['a', 'b']],
    ['an export whose conversations object is empty', documentText({}), []],
    ['a large export (3 MB)', largeDocument(3_000_000), null],
    ['a file laid out over many lines', JSON.stringify(JSON.parse(documentText({ a: conversation('a') })), null, 2), ['a']],
    ['a file that begins with a byte-order mark', `\uFEFF${documentText({ a: conversation('a') })}`, ['a']],
  ])('accepts %s', (_name, text, ids) => {
    window.localStorage.setItem(KEY, before);
    useAppStore.getState().loadConversations();
    expect(importConversations(text)).toEqual({ imported: true });
    const stored = window.localStorage.getItem(KEY) ?? '';
    expect(stored).not.toMatch(/^\uFEFF/);
    expect(JSON.parse(stored)).toEqual(JSON.parse(text.replace(/^\uFEFF/, '')));
    expect(stored).not.toMatch(/\n/);
    const shown = useAppStore.getState().conversations.map((c) => c.id);
    if (ids) expect(shown.sort()).toEqual(ids);
    else expect(shown.length).toBe(Object.keys(JSON.parse(text).conversations).length);
  });

  it.each([
    ['an empty file', '', 'the file is empty'],
    ['a file of blanks', ' \n ', 'the file is empty'],
    ['text that is not JSON', '{"version":1,', 'the file is not JSON'],
    ['a list', JSON.stringify([conversation('a')]), 'the file is not a conversation export'],
    ['an object without a version', JSON.stringify({ conversations: {} }), 'the file is not a conversation export'],
    ['version 2', JSON.stringify({ version: 2, conversations: {} }), 'the file is version 2; only version 1 can be read'],
    ['version "1" as text', JSON.stringify({ version: '1', conversations: {} }), 'the file is version "1"; only version 1 can be read'],
    ['no conversations object', JSON.stringify({ version: 1 }), 'the file holds no conversations object'],
    ['conversations as a list', JSON.stringify({ version: 1, conversations: [conversation('a')] }), 'the file holds no conversations object'],
    ['a conversation that is null', documentText({ a: conversation('a'), b: null }), 'conversation "b" cannot be read (not a conversation)'],
    ['messages that are not a list', documentText({ a: conversation('a', { 0: 'hi' }) }), 'conversation "a" cannot be read (malformed messages)'],
    ['a message that is a text', documentText({ a: conversation('a', ['hello']) }), 'conversation "a" cannot be read (malformed message 0)'],
    ['a message without text content', documentText({ a: conversation('a', [{ id: 'm', role: 'user', content: 5, timestamp: 1 }]) }), 'conversation "a" cannot be read (malformed message 0)'],
    ['two malformed conversations', documentText({ a: { ...conversation('a'), title: 7 }, b: null }), '2 conversations cannot be read (the first, "a": malformed title)'],
    ['a larger export than storage can hold (6 M characters)', largeDocument(6_000_000), 'the browser storage has no room for it'],
  ])('rejects %s, says why and changes nothing', (_name, text, refusal) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    window.localStorage.setItem(KEY, before);
    useAppStore.getState().loadConversations();
    expect(importConversations(text)).toEqual({ imported: false, refusal });
    expect(window.localStorage.getItem(KEY)).toBe(before);
    expect(useAppStore.getState().conversations.map((c) => c.id)).toEqual(['kept']);
  });
});

describe('clear and export with full storage', () => {
  it('still export and then remove the conversations, leaving settings and keys', () => {
    const stored = documentText({ a: conversation('a') });
    window.localStorage.setItem(KEY, stored);
    window.localStorage.setItem('Kavelund-openai-key', 'sk-kept');
    useAppStore.getState().loadConversations();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(exportText()).toBe(stored);
    expect(clearConversations()).toBe(true);
    expect(window.localStorage.getItem(KEY)).toBeNull();
    expect(window.localStorage.getItem('Kavelund-openai-key')).toBe('sk-kept');
    expect(useAppStore.getState().conversations).toEqual([]);
  });
});
