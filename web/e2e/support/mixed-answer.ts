// A long answer of every kind of block a reply holds: headings, paragraphs,
// numbered lists with bold words, 8-row tables, code fences of 6 to 150
// lines, inline and display mathematics. Deterministic, so a failure repeats.

const FENCE_LINES = [6, 24, 150, 12, 60, 9, 100, 40];

function fence(n: number): string {
  const lines = FENCE_LINES[n % FENCE_LINES.length] ?? 6;
  const body = Array.from({ length: lines }, (_, i) =>
    i % 5 === 0 ? `  // step ${i} of section ${n}` : `  total += weights[${i}] * values[${(i * 7) % 13}]; // ${n}.${i}`,
  );
  return ['```ts', `export function section${n}(values: number[], weights: number[]): number {`, '  let total = 0;', ...body, '  return total;', '}', '```'].join('\n');
}

function table(n: number): string {
  const rows = Array.from({ length: 8 }, (_, i) => `| run ${i + 1} | ${n * 3 + i} ms | ${(n + i) % 9}.${i} J | **${i % 2 ? 'kept' : 'dropped'}** |`);
  return ['| case | latency | energy | outcome |', '|---|---:|---:|---|', ...rows].join('\n');
}

function section(n: number): string {
  return [
    `## Section ${n}: measurements`,
    `Section ${n} opens with a paragraph about the survey, where the mean $\\bar{x}_${n} = \\frac{1}{n}\\sum_i x_i$ and the spread $\\sigma^2$ were taken over every run, and the results agree with the earlier sections within a few percent.`,
    `1. **First** point of section ${n}, with a note that runs long enough to wrap onto a second line in the column.\n2. **Second** point, kept short.\n3. **Third** point with \`inline code\` in it.`,
    table(n),
    fence(n),
    `The bound for section ${n} in display form:`,
    `$$\n\\frac{1}{n} \\sum_{i=1}^{n} (x_i - \\bar{x})^2 \\le \\sigma_{${n}}^2\n$$`,
    `### Notes on section ${n}`,
    `A closing paragraph for section ${n}: the figures above are final, and the next section builds on them.`,
  ].join('\n\n');
}

/** About `chars` characters of mixed markdown, ending with the sentence `closing`. */
export function mixedAnswer(chars: number, closing = 'The end of the answer.'): string {
  const parts = ['Here is the full report, section by section.'];
  let length = parts[0]?.length ?? 0;
  for (let n = 1; length < chars; n++) {
    const next = section(n);
    parts.push(next);
    length += next.length + 2;
  }
  parts.push(closing);
  return parts.join('\n\n');
}

/** `text` cut into pieces of `size` characters (about 8 tokens at 32). */
export function pieces(text: string, size = 32): string[] {
  const out: string[] = [];
  for (let i = 0; i < text.length; i += size) out.push(text.slice(i, i + size));
  return out;
}
