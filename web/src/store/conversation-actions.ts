// Conversation actions: read the stored document afresh, change it, write it
// whole, then update the store. A refused write changes nothing.
import { getOverlayConversation } from '../lib/api/shell-commands';
import { generateId } from './ids';
import { readConversationStore, writeConversationStore } from './conversation-document';
import { guardedWrite } from './storage-failures';
import { reportFeatureUsed } from './feature-events';
import type { AppActions, AppState, ChatMessage, Conversation, ConversationDocument } from './types';
import type { SetState } from './state-container';

const NEW_CHAT_TITLE = 'New chat';
const TITLE_LENGTH = 50;

/** Newest first; equal times keep document order (the sort is stable). */
export function sortConversations(document: ConversationDocument): Conversation[] {
  return Object.values(document.conversations).sort((a, b) => b.updatedAt - a.updatedAt);
}

/** The first 50 UTF-16 units, one fewer when the cut would split a surrogate pair. */
export function titleFromText(text: string): string {
  if (text.length <= TITLE_LENGTH) return text;
  let end = TITLE_LENGTH;
  const last = text.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return `${text.slice(0, end)}...`;
}

function messagesOf(document: ConversationDocument, id: string | null): ChatMessage[] {
  const conversation = id === null ? undefined : document.conversations[id];
  return conversation ? [...conversation.messages] : [];
}

type ConversationActions = Pick<
  AppActions,
  | 'loadConversations'
  | 'createConversation'
  | 'selectConversation'
  | 'deleteConversation'
  | 'addMessage'
  | 'addMessages'
  | 'updateLastAssistant'
  | 'updateMessage'
  | 'importOverlayConversation'
>;

export function conversationActions(set: SetState<AppState>, get: () => AppState): ConversationActions {
  // Messages shown follow only the conversation that is open.
  const shownMessages = (conversationId: string, conversation: Conversation): Partial<AppState> =>
    get().activeId === conversationId ? { messages: [...conversation.messages] } : {};

  const replaceConversation = (
    conversationId: string,
    change: (conversation: Conversation) => Conversation | null,
    resort: boolean,
  ): boolean => {
    let changed = false;
    guardedWrite('the conversation', () => {
      const document = readConversationStore();
      const current = document.conversations[conversationId];
      if (!current) return;
      const next = change(current);
      if (next === null) return;
      document.conversations[conversationId] = next;
      writeConversationStore(document);
      set({
        ...(resort ? { conversations: sortConversations(document) } : {}),
        ...shownMessages(conversationId, next),
      });
      changed = true;
    });
    return changed;
  };

  // Several messages in one write: a send stores its question and the reply's
  // slot together, so a long history is serialised and written once for both.
  const addMessages = (conversationId: string, added: ChatMessage[]): boolean =>
    replaceConversation(
      conversationId,
      (conversation) => {
        let title = conversation.title;
        for (const message of added) {
          if (message.role === 'user' && title === NEW_CHAT_TITLE) title = titleFromText(message.content);
        }
        return { ...conversation, title, updatedAt: Date.now(), messages: [...conversation.messages, ...added] };
      },
      true,
    );

  return {
    loadConversations() {
      const document = readConversationStore();
      set({ conversations: sortConversations(document), activeId: document.activeId });
    },

    createConversation(model) {
      const id = generateId();
      const now = Date.now();
      const saved = guardedWrite('the new conversation', () => {
        const document = readConversationStore();
        document.conversations[id] = {
          id,
          title: NEW_CHAT_TITLE,
          createdAt: now,
          updatedAt: now,
          model: model || get().selectedModel || 'default',
          messages: [],
        };
        document.activeId = id;
        writeConversationStore(document);
        set({ conversations: sortConversations(document), activeId: id, messages: [] });
      });
      return saved ? id : '';
    },

    selectConversation(id) {
      guardedWrite('the open conversation', () => {
        const document = readConversationStore();
        document.activeId = id;
        writeConversationStore(document);
        set({ activeId: id, messages: messagesOf(document, id) });
      });
    },

    deleteConversation(id) {
      guardedWrite('the conversation list', () => {
        const document = readConversationStore();
        delete document.conversations[id];
        if (document.activeId === id) document.activeId = Object.keys(document.conversations)[0] ?? null;
        writeConversationStore(document);
        set({
          conversations: sortConversations(document),
          activeId: document.activeId,
          messages: messagesOf(document, document.activeId),
        });
      });
    },

    addMessage(conversationId, message) {
      return addMessages(conversationId, [message]);
    },

    addMessages,

    updateLastAssistant(conversationId, content, toolCalls, usage, telemetry, audio, researchTraces, researchSources) {
      replaceConversation(
        conversationId,
        (conversation) => {
          const last = conversation.messages[conversation.messages.length - 1];
          if (!last || last.role !== 'assistant') return null;
          const extras = { toolCalls, usage, telemetry, audio, researchTraces, researchSources };
          const updated: ChatMessage = { ...last, content };
          for (const [member, value] of Object.entries(extras)) {
            if (value !== undefined && value !== null) Object.assign(updated, { [member]: value });
          }
          return {
            ...conversation,
            updatedAt: Date.now(),
            messages: [...conversation.messages.slice(0, -1), updated],
          };
        },
        false,
      );
    },

    updateMessage(conversationId, messageId, content, telemetry) {
      replaceConversation(
        conversationId,
        (conversation) => {
          const index = conversation.messages.findIndex((message) => message.id === messageId);
          const target = conversation.messages[index];
          if (!target || target.role !== 'assistant') return null;
          const updated: ChatMessage = telemetry ? { ...target, content, telemetry } : { ...target, content };
          const messages = [...conversation.messages];
          messages[index] = updated;
          return { ...conversation, updatedAt: Date.now(), messages };
        },
        false,
      );
    },

    async importOverlayConversation() {
      let answer: string;
      try {
        answer = await getOverlayConversation();
      } catch {
        return;
      }
      if (!answer || answer === '[]') return;
      let imported: Partial<Conversation>;
      try {
        imported = JSON.parse(answer) as Partial<Conversation>;
      } catch {
        return;
      }
      if (!imported || !imported.id || !Array.isArray(imported.messages) || imported.messages.length === 0) return;
      const id = String(imported.id);
      const messages = imported.messages;
      guardedWrite('the overlay conversation', () => {
        const document = readConversationStore();
        const stored = document.conversations[id];
        if (stored && stored.messages.length >= messages.length) return;
        if (!stored) reportFeatureUsed('overlay');
        const now = Date.now();
        document.conversations[id] = {
          id,
          title: imported.title || 'Overlay chat',
          createdAt: imported.createdAt || now,
          updatedAt: imported.updatedAt || now,
          model: imported.model || 'default',
          messages,
        };
        writeConversationStore(document);
        set({ conversations: sortConversations(document) });
      });
    },
  };
}
