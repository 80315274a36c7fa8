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
import { reportDocumentSetAside } from './storage-failures';

const KEY = STORAGE_KEYS.conversations;

let lastKnown: { text: string; document: ConversationDocument } | null = null;
// Text found in storage that is not a readable document; it is copied aside
// before the next write replaces it.
let unreadableText: string | null = null;
const messageJson = new WeakMap<object, string>();

export function emptyDocument(): ConversationDocument {
  return { version: 1, conversations: {}, activeId: null };
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function parseDocument(text: string): ConversationDocument | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isPlainObject(parsed) || parsed.version !== 1 || !isPlainObject(parsed.conversations)) return null;
  return {
    version: 1,
    conversations: parsed.conversations as Record<string, Conversation>,
    activeId: typeof parsed.activeId === 'string' ? parsed.activeId : null,
  };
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
    unreadableText = text;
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

function setAsideUnreadable(): void {
  if (unreadableText === null) return;
  // Only when storage still holds that text: another window may have fixed it.
  if (readKey(KEY) === unreadableText) {
    const backupKey = `${KEY}-unreadable-${Date.now()}`;
    writeKey(backupKey, unreadableText);
    reportDocumentSetAside(backupKey);
  }
  unreadableText = null;
}

/** Throws when storage refuses the write; storage then still holds the old text. */
export function writeConversationStore(document: ConversationDocument): void {
  setAsideUnreadable();
  const text = serialiseDocument(document);
  writeKey(KEY, text);
  lastKnown = { text, document: copyOf(document) };
}

/** Test hook: forget what was read and written. */
export function resetConversationCacheForTests(): void {
  lastKnown = null;
  unreadableText = null;
}
