// Writes a streamed reply into its own message, found by id. A reply must not
// land on whatever message happens to be last: another send may have added
// messages after it meanwhile. Conversation objects are replaced, never
// changed in place, as the store's document cache expects.
import {
  readConversationStore,
  useAppStore,
  writeConversationStore,
  type ChatMessage,
  type Conversation,
} from '../../../store';
import { reportWriteFailure } from '../../../store/storage-failures';

export type ReplyPatch = Pick<ChatMessage, 'content'> &
  Partial<Pick<ChatMessage, 'toolCalls' | 'usage' | 'telemetry' | 'audio' | 'researchTraces' | 'researchSources'>>;

export function readConversation(conversationId: string): Conversation | undefined {
  return readConversationStore().conversations[conversationId];
}

/**
 * Replaces the content and every member the patch gives; the rest stays as
 * stored. False when storage refused the write.
 */
export function writeReply(conversationId: string, messageId: string, patch: ReplyPatch): boolean {
  try {
    const document = readConversationStore();
    const conversation = document.conversations[conversationId];
    if (!conversation) return true;
    const index = conversation.messages.findIndex((m) => m.id === messageId);
    const target = conversation.messages[index];
    if (!target || target.role !== 'assistant') return true;
    const updated: ChatMessage = { ...target };
    for (const [member, value] of Object.entries(patch)) {
      if (value !== undefined && value !== null) Object.assign(updated, { [member]: value });
    }
    const messages = [...conversation.messages];
    messages[index] = updated;
    const next: Conversation = { ...conversation, updatedAt: Date.now(), messages };
    document.conversations[conversationId] = next;
    writeConversationStore(document);
    if (useAppStore.getState().activeId === conversationId) useAppStore.setState({ messages: [...messages] });
    return true;
  } catch (error) {
    reportWriteFailure('the reply', error);
    return false;
  }
}
