// The request traces, asked once when the dashboard opens. They come from the
// API base with the stored credentials like every other request: inside the
// desktop the page's own origin serves only the built-in assets, and a server
// started with an API key refuses a request without it.
import { useEffect, useState } from 'react';
import { apiFetch, readJson } from '../../lib/api';
import type { TraceRecord } from '../../lib/records';

export const TRACE_LIMIT = 50;

export interface TraceList {
  traces: TraceRecord[];
  error?: string;
}

export function useTraceList(): TraceList {
  const [list, setList] = useState<TraceList>({ traces: [] });
  useEffect(() => {
    const cancel = new AbortController();
    const load = async (): Promise<TraceList> => {
      try {
        const response = await apiFetch(`/v1/traces?limit=${TRACE_LIMIT}`, { signal: cancel.signal });
        if (!response.ok) return { traces: [], error: 'Cannot load traces' };
        const body = await readJson<{ traces?: unknown }>(response, 'Cannot load traces');
        return { traces: Array.isArray(body?.traces) ? (body.traces as TraceRecord[]) : [] };
      } catch {
        return { traces: [], error: 'Cannot load traces' };
      }
    };
    void load().then((next) => {
      if (!cancel.signal.aborted) setList(next);
    });
    return () => cancel.abort();
  }, []);
  return list;
}
