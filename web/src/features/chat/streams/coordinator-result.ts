// Reads the coordinator's closing "done" event, which may nest its result in
// `result` members, and joins the pieces of text the agents stream.

export interface CoordinatorResult {
  quorResponse: string;
  agentsUsed: string[];
  elapsedMs: number;
}

const NO_TEXT = 'Processing complete.';
const MAX_CHAIN = 6;

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

export function parseCoordinatorResult(done: unknown): CoordinatorResult {
  const chain: Record<string, unknown>[] = [];
  let current: unknown = done;
  while (isObject(current) && chain.length < MAX_CHAIN) {
    chain.push(current);
    current = current.result;
  }
  let text: string | undefined;
  let agents: string[] | undefined;
  let elapsed: number | undefined;
  for (const link of chain) {
    if (text === undefined) {
      const value = [link.quor_response, link.quorResponse, link.message].find((v) => v !== undefined && v !== null);
      if (typeof value === 'string' && value !== '' && value !== NO_TEXT) text = value;
    }
    if (agents === undefined && Array.isArray(link.agents_used) && link.agents_used.length > 0) {
      agents = link.agents_used.map(String);
    }
    if (
      elapsed === undefined &&
      link.elapsed_ms !== undefined &&
      link.elapsed_ms !== null &&
      Number(link.elapsed_ms) !== 0
    ) {
      elapsed = Number(link.elapsed_ms);
    }
  }
  return { quorResponse: text ?? NO_TEXT, agentsUsed: agents ?? [], elapsedMs: elapsed ?? 0 };
}

export function isProcessingComplete(text: string): boolean {
  return text === NO_TEXT;
}

/** Drops NUL and CR, and puts one blank between words that would otherwise run together. */
export function joinAgentChunk(buffer: string, chunk: string | undefined | null): string {
  const clean = (chunk ?? '').replace(/[\u0000\r]/g, '');
  const needsBlank = buffer !== '' && !/\s$/.test(buffer) && !/^\s/.test(clean);
  return buffer + (needsBlank ? ' ' : '') + clean;
}

export function cleanAgentText(text: string): string {
  return text.replace(/[\u0000\r]/g, '');
}

export function displayName(agent: string): string {
  return agent.charAt(0).toUpperCase() + agent.slice(1);
}

export function agentsText(agents: readonly string[]): string {
  return agents.length > 0 ? agents.join(', ') : 'specialist agents';
}
