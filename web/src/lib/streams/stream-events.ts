// What the three streamed answers of the local server deliver.
import type { TokenUsage } from '../records';

/** One data line of the chat completion stream with the event name before it. */
export interface ChatStreamItem {
  event?: string;
  data: string;
}

/** Payload of the "tool_call_start" event. `arguments` is itself JSON text. */
export interface ToolCallStartPayload {
  tool: string;
  arguments?: string;
}

/** Payload of the "tool_call_end" event. */
export interface ToolCallEndPayload {
  tool: string;
  success: boolean;
  latency?: number;
  result?: string;
}

export interface ChatComplexity {
  score?: number;
  tier?: string;
  suggested_max_tokens?: number;
}

/** An OpenAI-style completion chunk (unnamed events). */
export interface ChatCompletionChunk {
  choices?: Array<{ delta?: { content?: string | null } }>;
  usage?: TokenUsage;
  complexity?: ChatComplexity;
}

export interface ResearchSource {
  ref: number;
  title?: string;
  url?: string;
  sender?: string;
  date?: string;
  [member: string]: unknown;
}

export type ResearchEvent =
  | {
      type: 'search_call';
      arguments?: { query?: string; person?: string; time_range?: string | { start?: string; end?: string } };
    }
  | { type: 'search_result'; num_hits?: number; top_titles?: string[]; sources?: ResearchSource[] }
  | { type: 'synthesis'; text?: string }
  | { type: 'system_metrics'; power_w?: number; energy_j?: number; duration_s?: number }
  | { type: 'error'; message?: string }
  | { type: 'done'; usage?: TokenUsage }
  | { type?: string; [member: string]: unknown };

export type CoordinatorEvent =
  | { type: 'status'; message?: string }
  | { type: 'agent_start'; agent?: string }
  | { type: 'agent_chunk'; agent?: string; chunk?: string }
  | { type: 'agent_done'; agent?: string; preview?: string }
  | { type: 'agent_error'; agent?: string }
  | { type: 'done'; [member: string]: unknown }
  | { type?: string; [member: string]: unknown };

/** Parses a payload as a JSON object; anything else (bad JSON, arrays, scalars) is skipped. */
export function parseJsonObject(payload: string): Record<string, unknown> | undefined {
  let value: unknown;
  try {
    value = JSON.parse(payload);
  } catch {
    return undefined;
  }
  return typeof value === 'object' && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : undefined;
}
