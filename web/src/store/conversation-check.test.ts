import { describe, expect, it } from 'vitest';
import { validateConversationDocument } from './conversation-check';

const good = { id: 'good', title: 't', createdAt: 1, updatedAt: 2, model: 'm', messages: [
  { id: 'u', role: 'user', content: 'hi', timestamp: 1 },
  { id: 'r', role: 'assistant', content: 'yo', timestamp: 2, usage: null, toolCalls: [{ tool: 'search', status: 'success', result: { n: 1 } }] },
] };
const withMessage = (message: unknown) => ({ ...good, id: 'bad', messages: [message] });

describe('validateConversationDocument', () => {
  it.each([
    ['null', null],
    ['a list', []],
    ['messages that are not a list', { ...good, id: 'bad', messages: {} }],
    ['a missing title', { ...good, id: 'bad', title: undefined }],
    ['an id that differs from its key', good],
    ['a message that is null', withMessage(null)],
    ['a message with an unknown role', withMessage({ id: 'x', role: 'system', content: '', timestamp: 1 })],
    ['a message whose content is not text', withMessage({ id: 'x', role: 'user', content: { a: 1 }, timestamp: 1 })],
    ['tool calls that are not a list', withMessage({ id: 'x', role: 'assistant', content: '', timestamp: 1, toolCalls: 'x' })],
    ['a trace without its query', withMessage({ id: 'x', role: 'assistant', content: '', timestamp: 1, researchTraces: [{}] })],
  ])('sets aside %s and keeps the good conversation', (_name, entry) => {
    const { document, rejected } = validateConversationDocument({
      version: 1,
      conversations: { good, bad: entry },
      activeId: 'bad',
    });
    expect(document).toEqual({ version: 1, conversations: { good }, activeId: null });
    expect(rejected).toEqual([{ key: 'bad', entry, reason: expect.any(String) }]);
  });

  it('keeps the open id of a good conversation, and a hostile key stays a plain key', () => {
    const value = JSON.parse('{"version":1,"conversations":{"__proto__":{"polluted":true}},"activeId":"good"}') as object;
    const { document, rejected } = validateConversationDocument(value);
    expect(document?.activeId).toBe('good');
    expect(rejected.map((r) => r.key)).toEqual(['__proto__']);
    expect(Object.getPrototypeOf(document?.conversations)).toBe(Object.prototype);
  });

  it.each([
    ['text', 'x'],
    ['another version', { version: 2, conversations: {} }],
    ['conversations as a list', { version: 1, conversations: [] }],
  ])('answers no document for %s', (_name, value) => {
    expect(validateConversationDocument(value)).toEqual({ document: null, rejected: [] });
  });
});
