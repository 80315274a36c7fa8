// The members of a stored chat message that the chat writes and draws.
import type { ResearchSourceEntry, ResearchTraceEntry } from "./research-state";
import type { ReplyTelemetry, ReplyUsage } from "./reply-telemetry";
import type { ToolCallEntry } from "./tool-calls";

export interface ViewMessage {
  id: string;
  role: string;
  content: string;
  timestamp?: number;
  isResearch?: boolean;
  toolCalls?: ToolCallEntry[];
  researchTraces?: ResearchTraceEntry[];
  researchSources?: ResearchSourceEntry[];
  usage?: ReplyUsage;
  telemetry?: ReplyTelemetry;
  audio?: { url: string };
}

const STRUCTURED = ["toolCalls", "researchTraces", "researchSources", "usage", "telemetry", "audio"] as const;

/**
 * Equal for drawing. Stored messages are parsed afresh on every write, so a
 * finished message arrives as a new object with the same content each time.
 */
export function sameMessage(a: ViewMessage, b: ViewMessage): boolean {
  if (a === b) return true;
  if (a.id !== b.id || a.role !== b.role || a.content !== b.content || a.isResearch !== b.isResearch) return false;
  return STRUCTURED.every((key) => a[key] === b[key] || JSON.stringify(a[key]) === JSON.stringify(b[key]));
}
