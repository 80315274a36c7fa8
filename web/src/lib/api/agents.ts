// Managed agents, their messaging channels, and the agents' stored traces and memory.
//
// Agent names and ids come from the user or the server; they are encoded as
// path segments so a "/" or "?" in one cannot point the request elsewhere.
import type { AgentMemoryEntry, AgentTrace, ChannelBinding, ManagedAgent, StorageStats } from '../records';
import { apiFetch, messageOf, readJson, statusError } from './core';

const segment = encodeURIComponent;

export async function listManagedAgents(): Promise<ManagedAgent[]> {
  const response = await apiFetch('/v1/managed-agents');
  if (!response.ok) throw statusError('Failed to fetch agents', response.status);
  const body = await readJson<{ agents?: ManagedAgent[] }>(response, 'Failed to fetch agents');
  return body.agents ?? [];
}

export async function createManagedAgent(agent: Record<string, unknown>): Promise<ManagedAgent> {
  const response = await apiFetch('/v1/managed-agents', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(agent),
  });
  if (!response.ok) throw statusError('Failed to create agent', response.status);
  return readJson<ManagedAgent>(response, 'Failed to create agent');
}

export async function listChannelBindings(agentId: string): Promise<ChannelBinding[]> {
  const response = await apiFetch(`/v1/managed-agents/${segment(agentId)}/channels`);
  if (!response.ok) return [];
  const body = await readJson<{ bindings?: ChannelBinding[] }>(response, 'Failed to fetch channel bindings');
  return body.bindings ?? [];
}

export async function bindChannel(
  agentId: string,
  channelType: string,
  config?: Record<string, unknown> | null,
): Promise<unknown> {
  const response = await apiFetch(`/v1/managed-agents/${segment(agentId)}/channels/bind`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ channel_type: channelType, config: config ?? {} }),
  });
  if (!response.ok) throw statusError('Failed to bind channel', response.status);
  return readJson(response, 'Failed to bind channel');
}

export async function unbindChannel(agentId: string, bindingId: string): Promise<void> {
  const response = await apiFetch(`/v1/managed-agents/${segment(agentId)}/channels/${segment(bindingId)}`, {
    method: 'DELETE',
  });
  if (!response.ok) throw statusError('Failed to unbind channel', response.status);
}

/**
 * The storage views show a fallback instead of failing. A failed request or
 * status gives the fallback; a success answer that is not JSON still rejects.
 */
async function withFallback<T>(
  path: string,
  logText: string,
  fallback: (message: string) => T,
): Promise<T> {
  let response: Response;
  try {
    response = await apiFetch(path);
    if (!response.ok) throw statusError('Request failed', response.status);
  } catch (error) {
    console.error(logText, error);
    return fallback(messageOf(error));
  }
  return readJson<T>(response, 'Request failed');
}

export function getStorageStats(): Promise<StorageStats> {
  return withFallback('/v1/agents/storage/stats', '[API] Error fetching storage stats:', (error) => ({
    total_memories: 0,
    total_traces: 0,
    backend: 'postgresql',
    error,
  }));
}

export interface AgentTracesAnswer {
  traces: AgentTrace[];
  count: number;
  error?: string;
}

export function getAgentTraces(agent: string, limit = 50): Promise<AgentTracesAnswer> {
  return withFallback(
    `/v1/agents/storage/traces/${segment(agent)}?limit=${limit}`,
    '[API] Error fetching storage traces:',
    (error) => ({ traces: [], count: 0, error }),
  );
}

export interface AgentMemoryAnswer {
  memories: AgentMemoryEntry[];
  count: number;
  error?: string;
}

export function getAgentMemory(agent: string, limit = 50): Promise<AgentMemoryAnswer> {
  return withFallback(
    `/v1/memory/agent/${segment(agent)}?limit=${limit}`,
    '[API] Error fetching agent memory:',
    (error) => ({ memories: [], count: 0, error }),
  );
}
