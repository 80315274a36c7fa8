import { describe, expect, it } from 'vitest';
import { hudBackground, hudStateOf } from './hud-states';

describe('hudStateOf', () => {
  it.each([
    [true, true, 'agent-active'],
    [true, false, 'agent-active'],
    [false, true, 'inferencing'],
    [false, false, 'idle'],
  ] as const)('agents running %s, streaming %s -> %s', (agentActive, streaming, state) => {
    expect(hudStateOf(agentActive, streaming)).toBe(state);
  });
});

describe('hudBackground', () => {
  it('moves a double-width band for agents and holds a centred glow otherwise', () => {
    expect(hudBackground('agent-active').backgroundSize).toBe('200% 100%');
    expect(hudBackground('idle')).toEqual({
      backgroundImage:
        'linear-gradient(to right, transparent 5%, color-mix(in srgb, var(--color-accent) 22%, transparent) 30%, ' +
        'color-mix(in srgb, var(--color-accent) 22%, transparent) 70%, transparent 95%)',
      backgroundSize: '100% 100%',
    });
  });
});
