// The server's agent status, read defensively: an entry may lack skills or
// carry members this page does not know, and must still render.
import { UnreadableAnswerError } from '../../lib/api';

export interface AgentCard {
  key: string;
  name: string;
  subtitle: string;
  skills: string[];
}

export interface AgentCards {
  coordinator: AgentCard | null;
  specialists: AgentCard[];
}

type Entries = Record<string, unknown>;

const isObject = (value: unknown): value is Entries =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function card(key: string, value: unknown): AgentCard {
  const entry = isObject(value) ? value : {};
  const skills = Array.isArray(entry.skills) ? entry.skills.filter((s): s is string => typeof s === 'string') : [];
  return {
    key,
    name: typeof entry.name === 'string' ? entry.name : key,
    subtitle: typeof entry.subtitle === 'string' ? entry.subtitle : '',
    skills,
  };
}

/** The answer's `agents` member as a map, or null when the answer has none. */
export function agentsOf(answer: unknown): Entries | null {
  if (!isObject(answer) || !('agents' in answer)) return null;
  return isObject(answer.agents) ? answer.agents : {};
}

/**
 * The coordinator is the key written exactly "coordinator"; a key that only
 * lower-cases to it is neither the coordinator nor a specialist.
 */
export function agentCards(agents: Entries): AgentCards {
  return {
    coordinator: 'coordinator' in agents ? card('coordinator', agents.coordinator) : null,
    specialists: Object.entries(agents)
      .filter(([key]) => key.toLowerCase() !== 'coordinator')
      .map(([key, value]) => card(key, value)),
  };
}

/** What the page says when the status could not be read; the console keeps the detail. */
export function loadFailureText(error: unknown, server: string): string {
  const reason =
    error instanceof UnreadableAnswerError
      ? 'its answer is not JSON'
      : error instanceof Error && /^HTTP \d+$/.test(error.message)
        ? `it answered ${error.message}`
        : `no answer from ${server}`;
  return `Could not load the agents: ${reason}`;
}
