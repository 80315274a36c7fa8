import { useEffect, useState } from 'react';
import { listManagedAgents } from '../../../lib/api';
import { useAppStore } from '../../../store';
import { hudBackground, hudStateOf, hudStates } from './hud-states';

const AGENT_POLL_MS = 30_000;

interface HudBarProps {
  apiReachable: boolean | null;
}

/** The 3-pixel activity bar across the top edge of the window. */
export function HudBar({ apiReachable }: HudBarProps) {
  const isStreaming = useAppStore((s) => s.streamState.isStreaming);
  const [agentActive, setAgentActive] = useState(false);

  useEffect(() => {
    if (apiReachable === false) return;
    let alive = true;
    const poll = () => {
      listManagedAgents().then(
        (agents) => {
          if (alive) setAgentActive(agents.some((agent) => agent.status === 'running'));
        },
        () => {},
      );
    };
    poll();
    const timer = setInterval(poll, AGENT_POLL_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [apiReachable]);

  if (apiReachable === false) return null;
  const state = hudStateOf(agentActive, isStreaming);
  return (
    <div
      data-testid="hud-bar"
      data-state={state}
      aria-hidden="true"
      className="pointer-events-none fixed inset-x-0 top-0 z-[100] h-[3px]"
      style={{ ...hudBackground(state), animation: hudStates[state].animation }}
    />
  );
}
