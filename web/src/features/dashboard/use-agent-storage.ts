// One agent's stored traces or memories, asked when the tab opens, whenever
// the agent text changes and on demand. Only the newest request's answer
// counts, so fast typing never leaves an older agent's rows behind.
import { useCallback, useEffect, useState } from 'react';
import { getAgentMemory, getAgentTraces } from '../../lib/api';
import type { AgentMemoryEntry, AgentTrace } from '../../lib/records';
import { useRequestTicket } from '../../lib/use-poll';

interface AgentRows<T> {
  rows: T[];
  loading: boolean;
  error: string | null;
  refetch: () => void;
}

interface RowsAnswer<T> {
  rows: T[];
  /** Set when the client answered its empty fallback for a failed request. */
  failed: boolean;
}

function useAgentRows<T>(
  agent: string,
  limit: number,
  fetchRows: (agent: string, limit: number) => Promise<RowsAnswer<T>>,
  failureText: string,
  logPrefix: string,
): AgentRows<T> {
  const [rows, setRows] = useState<T[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const nextTicket = useRequestTicket();

  const load = useCallback(async () => {
    const isCurrent = nextTicket();
    setLoading(true);
    try {
      const answer = await fetchRows(agent, limit);
      if (!isCurrent()) return;
      // An empty list that stands for a failure is shown as the failure.
      if (answer.failed) {
        setError(failureText);
      } else {
        setRows(answer.rows);
        setError(null);
      }
    } catch (failure) {
      if (!isCurrent()) return;
      // Only a success answer that is not JSON gets here: the parser's words
      // mean nothing to the user; the console keeps them.
      console.error(logPrefix, failure);
      setError(failureText);
    } finally {
      if (isCurrent()) setLoading(false);
    }
  }, [agent, limit, fetchRows, failureText, logPrefix, nextTicket]);

  useEffect(() => {
    void load();
  }, [load]);

  const refetch = useCallback(() => void load(), [load]);
  return { rows, loading, error, refetch };
}

async function tracesOf(agent: string, limit: number): Promise<RowsAnswer<AgentTrace>> {
  const answer = await getAgentTraces(agent, limit);
  return { rows: Array.isArray(answer.traces) ? answer.traces : [], failed: answer.error !== undefined };
}

async function memoriesOf(agent: string, limit: number): Promise<RowsAnswer<AgentMemoryEntry>> {
  const answer = await getAgentMemory(agent, limit);
  return { rows: Array.isArray(answer.memories) ? answer.memories : [], failed: answer.error !== undefined };
}

export function useAgentTraces(agent: string, limit = 50) {
  const { rows, ...rest } = useAgentRows(agent, limit, tracesOf, 'Failed to fetch traces', '[useAgentTraces] Error:');
  return { traces: rows, ...rest };
}

export function useAgentMemory(agent: string, limit = 50) {
  const { rows, ...rest } = useAgentRows(agent, limit, memoriesOf, 'Failed to fetch memories', '[useAgentMemory] Error:');
  return { memories: rows, ...rest };
}
