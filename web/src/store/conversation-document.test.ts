import { describe, expect, it } from 'vitest';
import { serialiseDocument } from './conversation-document';
import type { ConversationDocument } from './types';

describe('serialiseDocument', () => {
  it('writes the same text as JSON.stringify', () => {
    const document: ConversationDocument = {
      version: 1,
      conversations: {
        'k"ey': { id: 'k"ey', title: 'é😀\n', createdAt: 1, updatedAt: 2, model: 'm', messages: [
          { id: 'a', role: 'assistant', content: 'x', timestamp: 3, usage: undefined, telemetry: { engine: 'ollama' } },
        ] },
        b: { id: 'b', title: '', createdAt: 0, updatedAt: 0, model: 'default', messages: [] },
      },
      activeId: null,
    };
    expect(serialiseDocument(document)).toBe(JSON.stringify(document));
    expect(serialiseDocument({ version: 1, conversations: {}, activeId: 'x' })).toBe(
      JSON.stringify({ version: 1, conversations: {}, activeId: 'x' }),
    );
  });
});
