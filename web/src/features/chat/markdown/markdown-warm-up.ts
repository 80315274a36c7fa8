// Small texts of every kind a message holds, drawn once while the page is
// idle (MarkdownWarmUp.tsx).

export const WARM_UP_SAMPLES: readonly string[] = [
  '## Heading\n\nText with **bold**, *emphasis*, `code`, ~~struck~~ and a [link](https://example.com) [1].\n\n' +
    '1. First\n2. Second\n\n- [x] done\n- item\n\n> quoted\n\n| a | b |\n|---|---:|\n| 1 | 2 |\n\n---',
  '```ts\nexport function mean(values: number[]): number {\n  // the average\n  return values.reduce((a, b) => a + b, 0) / values.length;\n}\n```\n\n```python\ndef f(x):\n    return x * 2  # twice\n```',
  'Inline $E = \\sum_{i=1}^{n} w_i x_i$ and display:\n\n$$\n\\frac{1}{n} \\sum_{i=1}^{n} (x_i - \\bar{x})^2 \\le \\sigma^2\n$$',
  // A fence without a language makes the highlighter try every grammar it has.
  '```\nconst total = values.map((v) => v * 2);\n```',
  // A long table and a long listing are drawn in pieces, by code of their own.
  `| n | square |\n|---|---:|\n${Array.from({ length: 12 }, (_, i) => `| ${i} | ${i * i} |`).join('\n')}`,
  `\`\`\`js\n${Array.from({ length: 40 }, (_, i) => `const v${i} = ${i} * 2; // line ${i}`).join('\n')}\n\`\`\``,
];

