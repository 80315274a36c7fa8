export { useAppStore, createAppStore, LOG_ENTRY_LIMIT } from './app-store';
export { createStateContainer, bindToReact, type StateContainer, type SetState, type Listener } from './state-container';
export { generateId, randomUuid } from './ids';
export {
  readConversationStore,
  writeConversationStore,
  emptyDocument,
  checkConversationText,
  validateConversationDocument,
  type ConversationDocumentCheck,
  type RejectedConversation,
} from './conversation-document';
export { loadSettings, saveSettings } from './settings-storage';
export { titleFromText, sortConversations } from './conversation-actions';
export { STORAGE_KEYS, readKey, writeKey } from './local-storage';
export { setFeatureUsedReporter } from './feature-events';
export { STORAGE_WRITE_FAILED_TEXT, guardedWrite, reportWriteFailure } from './storage-failures';
export * from './types';
