import { describe, expect, it } from 'vitest';
import { agentCards, agentsOf } from './agent-status';

describe('agent status answer', () => {
  it('reads entries without skills, with odd members, or not objects at all, in key order', () => {
    const agents = agentsOf({
      agents: {
        writer: { name: 'Writer', subtitle: 'Drafts', skills: ['Editing', 7, null, 'Tone'], mood: { x: 1 } },
        coordinator: { skills: 'routing' },
        Coordinator: { name: 'Impostor', skills: [] },
        coder: { subtitle: 42 },
        odd: null,
      },
    });
    expect(agents).not.toBeNull();
    expect(agentCards(agents ?? {})).toEqual({
      coordinator: { key: 'coordinator', name: 'coordinator', subtitle: '', skills: [] },
      specialists: [
        { key: 'writer', name: 'Writer', subtitle: 'Drafts', skills: ['Editing', 'Tone'] },
        { key: 'coder', name: 'coder', subtitle: '', skills: [] },
        { key: 'odd', name: 'odd', subtitle: '', skills: [] },
      ],
    });
  });

  it('tells an answer without agents from one whose agents are not a map', () => {
    expect(agentsOf({ status: 'ok' })).toBeNull();
    expect(agentsOf(null)).toBeNull();
    expect(agentsOf({ agents: ['coder'] })).toEqual({});
  });
});
