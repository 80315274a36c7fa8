// Tool calls of a chat reply as its stream opens and closes them.

import type { ToolCall } from '../../../store/types';

export type ToolCallEntry = ToolCall;

export function openToolCall(id: string, data: Record<string, unknown>): ToolCallEntry {
  return {
    id,
    tool: String(data.tool ?? ''),
    arguments:
      typeof data.arguments === 'string'
        ? data.arguments
        : data.arguments == null
          ? ''
          : JSON.stringify(data.arguments),
    status: 'running',
  };
}

/** Closes the first still-running call of that tool; an unknown tool leaves the list as it was. */
export function closeToolCall(calls: readonly ToolCallEntry[], data: Record<string, unknown>): ToolCallEntry[] {
  const index = calls.findIndex((c) => c.tool === data.tool && c.status === 'running');
  if (index < 0) return [...calls];
  const next = [...calls];
  const call = calls[index] as ToolCallEntry;
  next[index] = {
    ...call,
    status: data.success === true ? 'success' : 'error',
    ...(data.latency !== undefined ? { latency: data.latency as number } : {}),
    ...(data.result !== undefined ? { result: data.result } : {}),
  };
  return next;
}
