// The assistant's managed agent that messaging channels are bound to. The
// page lists the agents once; on the messaging tab without an agent it
// creates one. It never creates one when the list could not be read (the
// server may hold agents already), and never again on its own after a
// failed creation: the tab offers to try again instead.
import { useCallback, useEffect, useRef, useState } from 'react';
import { createManagedAgent, listManagedAgents, messageOf } from '../../lib/api';
import type { ManagedAgent } from '../../lib/records';

export const NEW_AGENT = { name: 'My Assistant', template_id: 'personal_deep_research' } as const;

export interface ManagedAgentState {
  agentId: string | null;
  /** The list is being read, or an agent is being created. */
  working: boolean;
  creating: boolean;
  failure: string | null;
  retry(): void;
}

export function useManagedAgent(wanted: boolean): ManagedAgentState {
  const [agents, setAgents] = useState<ManagedAgent[] | null>(null);
  const [listing, setListing] = useState(true);
  const [listFailure, setListFailure] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [createFailure, setCreateFailure] = useState<string | null>(null);
  const mounted = useRef(true);
  const creation = useRef<Promise<string | null> | null>(null);

  const load = useCallback(() => {
    setListing(true);
    setListFailure(null);
    listManagedAgents().then(
      (list) => {
        if (!mounted.current) return;
        setAgents(list);
        setListing(false);
      },
      (error: unknown) => {
        if (!mounted.current) return;
        setListFailure(messageOf(error));
        setListing(false);
      },
    );
  }, []);

  useEffect(() => {
    mounted.current = true;
    load();
    return () => {
      mounted.current = false;
    };
  }, [load]);

  const agentId = agents?.[0]?.id ?? null;

  /** The agent's id, creating the agent once when there is none. */
  const ensureManagedAgent = useCallback((): Promise<string | null> => {
    if (agentId) return Promise.resolve(agentId);
    if (creation.current) return creation.current;
    setCreating(true);
    setCreateFailure(null);
    const run = createManagedAgent({ ...NEW_AGENT }).then(
      (agent) => {
        if (mounted.current) setAgents((list) => [...(list ?? []), agent]);
        return agent.id;
      },
      (error: unknown) => {
        if (mounted.current) setCreateFailure(messageOf(error));
        return null;
      },
    );
    creation.current = run.finally(() => {
      creation.current = null;
      if (mounted.current) setCreating(false);
    });
    return creation.current;
  }, [agentId]);

  const listed = agents !== null;
  useEffect(() => {
    if (wanted && listed && !agentId && !creating && !createFailure) void ensureManagedAgent();
  }, [wanted, listed, agentId, creating, createFailure, ensureManagedAgent]);

  const retry = useCallback(() => {
    if (agents === null) load();
    else void ensureManagedAgent();
  }, [agents, load, ensureManagedAgent]);

  return {
    agentId,
    working: listing || creating,
    creating,
    failure: listFailure ?? createFailure,
    retry,
  };
}
