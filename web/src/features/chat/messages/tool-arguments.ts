// Summaries and pretty-printing of a tool call's argument text.

function cut(text: string, limit: number): string {
  return text.length > limit ? `${text.slice(0, limit)}…` : text;
}

function parseJson(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export function summarizeToolArguments(args: string | undefined | null): string {
  if (!args) return '';
  const parsed = parseJson(args);
  if (parsed !== null && typeof parsed === 'object') {
    const entries = Object.entries(parsed);
    const first = entries[0];
    if (!first) return '';
    const [name, value] = first;
    const valueText = typeof value === 'string' ? value : JSON.stringify(value);
    return `${name}: ${cut(valueText, 40)}${entries.length > 1 ? ', …' : ''}`;
  }
  return cut(args, 60);
}

/** Text as it is; any other value (a tool's object result) as indented JSON. */
export function toolText(value: unknown): string {
  if (value === undefined || value === null) return '';
  if (typeof value === 'string') return value;
  return JSON.stringify(value, null, 2) ?? String(value);
}

/** JSON re-indented by two spaces; any other text unchanged. */
export function prettyArguments(args: string): string {
  try {
    return JSON.stringify(JSON.parse(args), null, 2);
  } catch {
    return args;
  }
}
