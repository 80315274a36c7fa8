// The colour of each kind of trace step.
export const stepTypeColors: Readonly<Record<string, string>> = {
  route: 'var(--color-accent)',
  retrieve: 'var(--color-success)',
  generate: 'var(--color-warning)',
  tool_call: 'var(--color-accent-purple)',
  respond: 'var(--color-accent-purple)',
};

export function stepTypeColor(type: string): string {
  return Object.hasOwn(stepTypeColors, type) ? (stepTypeColors[type] as string) : 'var(--color-text-tertiary)';
}

/** The entries worth showing: those whose value is neither null nor missing, as one-line texts. */
export function stepDataLines(data: unknown): Array<[string, string]> {
  if (typeof data !== 'object' || data === null) return [];
  const lines: Array<[string, string]> = [];
  for (const [name, value] of Object.entries(data)) {
    if (value === null || value === undefined) continue;
    lines.push([name, typeof value === 'object' ? JSON.stringify(value) : String(value)]);
  }
  return lines;
}
