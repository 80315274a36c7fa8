// The conversation document in page-local storage.
//
// Every conversation action reads the whole document, changes it and writes
// it back. With a long history that is megabytes per write, and streamed
// replies write every 80 ms, so two caches keep the cost near the size of
// the change: the last text read or written (with its parsed document) skips
// the parse when storage still holds that text, and the JSON of each message
// is kept per object, so only what changed is serialised again. Message and
// conversation objects are therefore treated as immutable: actions replace
// them, never change them in place.
import type { Conversation, ConversationDocument } from './types';
import { STORAGE_KEYS, readKey, writeKey } from './local-storage';
import { reportDocumentSetAside, reportSetAsideFailed } from './storage-failures';
import { checkConversationText } from './conversation-check';

export { checkConversationText, validateConversationDocument } from './conversation-check';
export type { ConversationDocumentCheck, RejectedConversation } from './conversation-check';

const KEY = STORAGE_KEYS.conversations;

let lastKnown: { text: string; document: ConversationDocument } | null = null;
// What of the text found in storage cannot be used (all of it, or the
// malformed conversations); it is copied aside before the next write
// replaces that text.
let pendingAside: { found: string; aside: string; whole: boolean } | null = null;
const messageJson = new WeakMap<object, string>();

export function emptyDocument(): ConversationDocument {
  return { version: 1, conversations: {}, activeId: null };
}

function parseDocument(text: string): ConversationDocument | null {
  const { document, rejected } = checkConversationText(text);
  if (document !== null && rejected.length > 0) {
    const entries = Object.fromEntries(rejected.map(({ key, entry }) => [key, entry]));
    const aside = JSON.stringify({ version: 1, conversations: entries, activeId: null });
    pendingAside = { found: text, aside, whole: false };
    console.warn(`[store] ${rejected.length} malformed saved conversation(s):`, rejected.map((r) => `${r.key}: ${r.reason}`));
  }
  return document;
}

/** A copy of the document whose conversation map the caller may change. */
function copyOf(document: ConversationDocument): ConversationDocument {
  return { version: 1, conversations: { ...document.conversations }, activeId: document.activeId };
}

export function readConversationStore(): ConversationDocument {
  const text = readKey(KEY);
  if (text === null) return emptyDocument();
  if (lastKnown !== null && lastKnown.text === text) return copyOf(lastKnown.document);
  const document = parseDocument(text);
  if (document === null) {
    pendingAside = { found: text, aside: text, whole: true };
    return emptyDocument();
  }
  lastKnown = { text, document };
  return copyOf(document);
}

function serialiseMessage(message: unknown): string {
  if (typeof message !== 'object' || message === null) return JSON.stringify(message) ?? 'null';
  let json = messageJson.get(message);
  if (json === undefined) {
    json = JSON.stringify(message);
    messageJson.set(message, json);
  }
  return json;
}

// Pushes the conversation's own members, then its messages from the message
// cache. Members keep their order except `messages`, which is written last.
function pushConversation(pieces: string[], conversation: Conversation): void {
  const { messages, ...members } = conversation;
  if (!Array.isArray(messages)) {
    pieces.push(JSON.stringify(conversation));
    return;
  }
  const head = JSON.stringify(members);
  pieces.push(head.slice(0, -1), head === '{}' ? '"messages":[' : ',"messages":[');
  messages.forEach((message, index) => {
    if (index > 0) pieces.push(',');
    pieces.push(serialiseMessage(message));
  });
  pieces.push(']}');
}

/**
 * The JSON text of the document, built from cached pieces in one join so the
 * megabytes of history are copied once per write.
 */
export function serialiseDocument(document: ConversationDocument): string {
  const pieces: string[] = ['{"version":1,"conversations":{'];
  let first = true;
  for (const [id, conversation] of Object.entries(document.conversations)) {
    pieces.push(first ? `${JSON.stringify(id)}:` : `,${JSON.stringify(id)}:`);
    pushConversation(pieces, conversation);
    first = false;
  }
  pieces.push(`},"activeId":${JSON.stringify(document.activeId)}}`);
  return pieces.join('');
}

// A copy the storage refuses is reported and the write goes on: holding back
// every later change for it would leave the user unable to save anything.
function setAsidePending(): void {
  const pending = pendingAside;
  if (pending === null) return;
  pendingAside = null;
  // Only when storage still holds that text: another window may have fixed it.
  if (readKey(KEY) !== pending.found) return;
  const backupKey = `${KEY}-unreadable-${Date.now()}`;
  try {
    writeKey(backupKey, pending.aside);
  } catch (error) {
    reportSetAsideFailed(pending.whole, pending.aside.length, error);
    return;
  }
  reportDocumentSetAside(backupKey, pending.whole);
}

/**
 * Throws when storage refuses the write; storage then still holds the old
 * text. `text` is the document's JSON when the caller already holds it.
 */
export function writeConversationStore(document: ConversationDocument, text = serialiseDocument(document)): void {
  setAsidePending();
  writeKey(KEY, text);
  lastKnown = { text, document: copyOf(document) };
}

/** Test hook: forget what was read and written. */
export function resetConversationCacheForTests(): void {
  lastKnown = null;
  pendingAside = null;
}
