import { useEffect, useRef, useState } from 'react';
import { listManagedAgents } from '../../../lib/api';
import { useCoarseAnimationClock } from '../../../lib/motion/use-coarse-animation-clock';
import { useAppStore } from '../../../store';
import { hudBackground, hudStateOf, hudStates } from './hud-states';

const AGENT_POLL_MS = 30_000;
// The glow's 2 s breath changes the bar's opacity by under a twentieth in
// 100 ms: ten pictures a second look the same as sixty. The bar spans the
// window's top edge, and where the window paints in software a picture of it
// beside the streaming answer redraws everything between the two, so there
// it may take only a twentieth of the time, down to two pictures a second.
const INFERENCE_GLOW = ['pulse-glow'] as const;
const INFERENCE_GLOW_PACE = { intervalMs: 100, longestIntervalMs: 500 };

interface HudBarProps {
  apiReachable: boolean | null;
}

/** The 3-pixel activity bar across the top edge of the window. */
export function HudBar({ apiReachable }: HudBarProps) {
  const isStreaming = useAppStore((s) => s.streamState.isStreaming);
  const [agentActive, setAgentActive] = useState(false);
  const bar = useRef<HTMLDivElement>(null);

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

  const state = hudStateOf(agentActive, isStreaming);
  useCoarseAnimationClock(bar, INFERENCE_GLOW, INFERENCE_GLOW_PACE, {
    enabled: state === 'inferencing' && apiReachable !== false,
  });
  if (apiReachable === false) return null;
  return (
    <div
      ref={bar}
      data-testid="hud-bar"
      data-state={state}
      aria-hidden="true"
      className="pointer-events-none fixed inset-x-0 top-0 z-[100] h-[3px]"
      style={{ ...hudBackground(state), animation: hudStates[state].animation }}
    />
  );
}
