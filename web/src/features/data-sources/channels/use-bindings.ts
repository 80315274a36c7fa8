// The agent's channel bindings, read when the agent changes and after every
// change the tab makes. An answer overtaken by a newer request is dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { listChannelBindings } from '../../../lib/api';
import type { ChannelBinding } from '../../../lib/records';

export function useBindings(agentId: string): { bindings: ChannelBinding[]; reload(): void } {
  const [bindings, setBindings] = useState<ChannelBinding[]>([]);
  const latest = useRef(0);

  const reload = useCallback(() => {
    const ticket = ++latest.current;
    listChannelBindings(agentId)
      .catch(() => [] as ChannelBinding[])
      .then((list) => {
        if (ticket === latest.current) setBindings(list);
      });
  }, [agentId]);

  useEffect(() => {
    reload();
    return () => {
      latest.current++; // answers after leaving change nothing
    };
  }, [reload]);

  return { bindings, reload };
}
