export type HudState = 'idle' | 'inferencing' | 'agent-active';

export interface HudStyle {
  color: string;
  animation: string;
}

export const hudStates: Record<HudState, HudStyle> = {
  idle: { color: 'color-mix(in srgb, var(--color-accent) 22%, transparent)', animation: 'none' },
  inferencing: { color: 'var(--color-accent)', animation: 'pulse-glow 2s ease-in-out infinite' },
  'agent-active': { color: 'var(--color-accent-purple)', animation: 'pulse-travel 3s linear infinite' },
};

export function hudStateOf(agentActive: boolean, isStreaming: boolean): HudState {
  if (agentActive) return 'agent-active';
  return isStreaming ? 'inferencing' : 'idle';
}

/** The bar's background: a travelling band for agents, a centred glow otherwise. */
export function hudBackground(state: HudState): { backgroundImage: string; backgroundSize: string } {
  const { color } = hudStates[state];
  if (state === 'agent-active') {
    return {
      backgroundImage: `linear-gradient(to right, transparent, ${color}, transparent)`,
      backgroundSize: '200% 100%',
    };
  }
  return {
    backgroundImage: `linear-gradient(to right, transparent 5%, ${color} 30%, ${color} 70%, transparent 95%)`,
    backgroundSize: '100% 100%',
  };
}
