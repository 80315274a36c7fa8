// The members of a stored chat message that the chat writes and draws.
import type { ChatMessage } from '../../../store/types';

export type ViewMessage = ChatMessage;
const STRUCTURED = ['toolCalls', 'researchTraces', 'researchSources', 'usage', 'telemetry', 'audio'] as const;

/**
 * Equal for drawing. Stored messages are parsed afresh on every write, so a
 * finished message arrives as a new object with the same content each time.
 */
export function sameMessage(a: ViewMessage, b: ViewMessage): boolean {
  if (a === b) return true;
  if (a.id !== b.id || a.role !== b.role || a.content !== b.content || a.isResearch !== b.isResearch) return false;
  return STRUCTURED.every((key) => a[key] === b[key] || JSON.stringify(a[key]) === JSON.stringify(b[key]));
}
