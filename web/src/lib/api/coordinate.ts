// The multi-agent coordinator request and its streamed answer.
import { readCoordinatorStream } from '../streams/coordinator-stream';
import type { CoordinatorEvent } from '../streams/stream-events';
import { apiFetch, messageOf } from './core';

/** A failed coordinator call. Callers read `response.data.error`, else `message`. */
export interface CoordinatorFailure {
  status?: number;
  message?: string;
  response: { data: Record<string, unknown> & { error?: unknown } };
}

export type CoordinatorDoneEvent = CoordinatorEvent & { type: 'done' };

export async function toApiError(response: Response): Promise<CoordinatorFailure> {
  const status = response.status;
  try {
    const data = (await response.json()) as Record<string, unknown>;
    const error = typeof data === 'object' && data !== null ? data.error : undefined;
    return {
      status,
      message: typeof error === 'string' ? error : `Failed to coordinate agents: ${status}`,
      response: { data: typeof data === 'object' && data !== null ? data : {} },
    };
  } catch {
    return { status, message: `Failed to coordinate agents: HTTP ${status}`, response: { data: {} } };
  }
}

function isFailure(value: unknown): value is CoordinatorFailure {
  return typeof value === 'object' && value !== null && 'response' in value;
}

/**
 * Posts the request and hands every event of the answer to `onEvent`.
 * Answers the last "done" event, or null. A handler that throws loses that
 * one event, not the stream.
 */
export async function coordinateAgents(
  request: string,
  context?: string,
  onEvent?: (event: CoordinatorEvent) => void,
): Promise<CoordinatorDoneEvent | null> {
  try {
    const response = await apiFetch('/v1/agents/coordinate', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ request, context: context || '' }),
    });
    if (!response.ok) throw await toApiError(response);
    if (!response.body) return null;
    let done: CoordinatorDoneEvent | null = null;
    for await (const event of readCoordinatorStream(response.body)) {
      try {
        onEvent?.(event);
        if (event.type === 'done') done = event as CoordinatorDoneEvent;
      } catch {
        // The handler's failure drops this event only.
      }
    }
    return done;
  } catch (error) {
    if (isFailure(error)) throw error;
    const failure: CoordinatorFailure = { response: { data: { error: messageOf(error) || 'Unknown error' } } };
    throw failure;
  }
}
