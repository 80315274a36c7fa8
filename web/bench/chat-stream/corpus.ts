// A long markdown answer with code, a table, mathematics and citations, cut
// into small token-sized pieces, and a history of earlier messages.

const SECTION = (n: number) => `## Part ${n}: findings

The measurements in this part [1] agree with the earlier survey [2, 3]. See the **summary** below and the *details* after it; a footnote-free note follows.

| metric | before | after |
|---|---|---|
| latency | ${n * 3} ms | ${n * 2} ms |
| energy | ${n}.5 J | ${n}.1 J |

\`\`\`ts
export function score${n}(values: number[]): number {
  // weighted mean of the samples
  let total = 0;
  for (const [i, v] of values.entries()) total += v * (i + 1);
  return total / values.length;
}
\`\`\`

The bound is $E = \\sum_{i=1}^{n} w_i x_i$ and in display form:

$$
\\frac{1}{n} \\sum_{i=1}^{n} (x_i - \\bar{x})^2 \\le \\sigma^2
$$

1. First point with \`inline code\` and a [link](https://example.com/${n}).
2. Second point [4].

`;

/** Pieces of about one token (four characters) each, `count` in all. */
export function answerPieces(count: number): string[] {
  const pieces: string[] = [];
  let n = 1;
  while (pieces.length < count) {
    for (const word of SECTION(n).match(/\s*\S{1,4}|\s+/g) ?? []) {
      pieces.push(word);
      if (pieces.length === count) break;
    }
    n++;
  }
  return pieces;
}

export function historyMessages(count: number): Array<Record<string, unknown>> {
  const messages: Array<Record<string, unknown>> = [];
  for (let i = 0; i < count; i++) {
    const user = i % 2 === 0;
    messages.push({
      id: `h${i}`,
      role: user ? 'user' : 'assistant',
      content: user ? `Question ${i}: how does part ${i} compare?` : SECTION(i).slice(0, 600 + (i % 5) * 150),
      timestamp: 1_700_000_000_000 + i * 1000,
    });
  }
  return messages;
}
