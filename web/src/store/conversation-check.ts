// Entry-by-entry check of a version-1 conversation document, whether read
// from storage or from an imported file. A malformed conversation would
// otherwise throw while the store is created or while its messages render,
// before any error boundary can catch it. Pure: whoever calls it decides what
// happens to the rejected entries.
import type { Conversation, ConversationDocument } from './types';

export interface RejectedConversation {
  /** The key the entry had in the document's conversation map. */
  key: string;
  entry: unknown;
  reason: string;
}

export interface ConversationDocumentCheck {
  /** The well-formed conversations, or null when the value is no version-1 document at all. */
  document: ConversationDocument | null;
  rejected: RejectedConversation[];
}

type Check = (value: unknown) => boolean;

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const isString: Check = (value) => typeof value === 'string';
const isNumber: Check = (value) => typeof value === 'number' && Number.isFinite(value);
const isBoolean: Check = (value) => typeof value === 'boolean';
const oneOf =
  (...allowed: string[]): Check =>
  (value) =>
    typeof value === 'string' && allowed.includes(value);
// Absent and null both mean "not set" for an optional member.
const optional =
  (check: Check): Check =>
  (value) =>
    value === undefined || value === null || check(value);
const listOf =
  (check: Check): Check =>
  (value) =>
    Array.isArray(value) && value.every(check);
const shaped =
  (members: Record<string, Check>): Check =>
  (value) =>
    isPlainObject(value) && Object.entries(members).every(([name, check]) => check(value[name]));

// Only what the screens rely on is checked: texts they print, lists they
// walk. A tool call's arguments and result are shown whatever their type.
const isToolCall = shaped({
  tool: isString,
  status: isString,
  latency: optional(isNumber),
});

const isTimeRange: Check = (value) => isString(value) || shaped({ start: optional(isString), end: optional(isString) })(value);

const isResearchTrace = shaped({
  query: isString,
  person: optional(isString),
  timeRange: optional(isTimeRange),
  numHits: optional(isNumber),
  topTitles: optional(listOf(isString)),
});

const isResearchSource = shaped({
  ref: isNumber,
  title: optional(isString),
  url: optional(isString),
  sender: optional(isString),
  date: optional(isString),
});

const isMessage = shaped({
  id: isString,
  role: oneOf('user', 'assistant'),
  content: isString,
  timestamp: isNumber,
  isResearch: optional(isBoolean),
  toolCalls: optional(listOf(isToolCall)),
  usage: optional(isPlainObject),
  telemetry: optional(isPlainObject),
  audio: optional(shaped({ url: isString })),
  researchTraces: optional(listOf(isResearchTrace)),
  researchSources: optional(listOf(isResearchSource)),
});

const conversationMembers: [string, Check][] = [
  ['id', isString],
  ['title', isString],
  ['createdAt', isNumber],
  ['updatedAt', isNumber],
  ['model', isString],
  ['messages', Array.isArray],
];

/** Why the entry cannot be used, or null when it is a well-formed conversation. */
function faultOf(key: string, entry: unknown): string | null {
  if (!isPlainObject(entry)) return 'not a conversation';
  for (const [name, check] of conversationMembers) {
    if (!check(entry[name])) return `malformed ${name}`;
  }
  if (entry.id !== key) return 'id differs from its key';
  const messages = entry.messages as unknown[];
  const bad = messages.findIndex((message) => !isMessage(message));
  return bad === -1 ? null : `malformed message ${bad}`;
}

/**
 * Splits a parsed document into its well-formed conversations and the entries
 * that are not. An open id naming a rejected entry reads as none open.
 */
export function validateConversationDocument(value: unknown): ConversationDocumentCheck {
  if (!isPlainObject(value) || value.version !== 1 || !isPlainObject(value.conversations)) {
    return { document: null, rejected: [] };
  }
  const kept: [string, Conversation][] = [];
  const rejected: RejectedConversation[] = [];
  for (const [key, entry] of Object.entries(value.conversations)) {
    const reason = faultOf(key, entry);
    if (reason === null) kept.push([key, entry as Conversation]);
    else rejected.push({ key, entry, reason });
  }
  const openId = typeof value.activeId === 'string' ? value.activeId : null;
  const activeId = rejected.some((entry) => entry.key === openId) ? null : openId;
  // fromEntries defines each key as data, so no key can reach the prototype.
  return { document: { version: 1, conversations: Object.fromEntries(kept), activeId }, rejected };
}

/** The check of a document's JSON text; text that is not JSON is no document at all. */
export function checkConversationText(text: string): ConversationDocumentCheck {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { document: null, rejected: [] };
  }
  return validateConversationDocument(parsed);
}
