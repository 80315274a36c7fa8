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

// The code-heavy answer: one 400-line fence without a language, then a long table.
const CODE_SECTION = (n: number) => {
  const lines = ['Here is the listing:', '', '```'];
  for (let i = 0; i < 400; i++) lines.push(`    total_${n} = total_${n} + values[${i}] * weight(${i}, "${n}")  # step ${i}`);
  lines.push('```', '', '| step | value | weight | note |', '|---|---:|---:|---|');
  for (let i = 0; i < 300; i++) lines.push(`| ${i} | ${i * 7} | ${(i / 3).toFixed(2)} | row ${i} of part ${n} |`);
  lines.push('', '');
  return lines.join('\n');
};

/** Pieces of about one token (four characters) each, `count` in all. */
export function answerPieces(count: number, variant: 'prose' | 'code' = 'prose'): string[] {
  const pieces: string[] = [];
  const section = variant === 'code' ? CODE_SECTION : SECTION;
  let n = 1;
  while (pieces.length < count) {
    for (const word of section(n).match(/\s*\S{1,4}|\s+/g) ?? []) {
      pieces.push(word);
      if (pieces.length === count) break;
    }
    n++;
  }
  return pieces;
}

/** Large earlier messages that bring the stored document to about `chars` characters. */
export function bulkMessages(chars: number): Array<Record<string, unknown>> {
  const size = 100_000;
  return Array.from({ length: Math.ceil(chars / size) }, (_, i) => ({
    id: `bulk${i}`,
    role: i % 2 === 0 ? 'user' : 'assistant',
    content: `${i} `.padEnd(size, 'lorem ipsum '),
    timestamp: 1_600_000_000_000 + i * 1000,
  }));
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

function storedConversation(id: string, messages: Array<Record<string, unknown>>) {
  return { id, title: id, createdAt: 1_700_000_000_000, updatedAt: 1_700_000_000_000, model: 'bench-model', messages };
}

/**
 * The stored conversation document, written in one go: the 500-message
 * conversation "history" (the open one) and, when `chars` > 0, another
 * conversation of large messages that brings the whole text to about `chars`
 * characters. (Seeding through the store instead writes the growing document
 * once per message, minutes for megabytes.)
 */
export function storedDocument(chars: number): string {
  const conversations: Record<string, unknown> = { history: storedConversation('history', historyMessages(500)) };
  const without = JSON.stringify({ version: 1, conversations, activeId: 'history' }).length;
  if (chars > without) conversations.bulk = storedConversation('bulk', bulkMessages(chars - without));
  return JSON.stringify({ version: 1, conversations, activeId: 'history' });
}
