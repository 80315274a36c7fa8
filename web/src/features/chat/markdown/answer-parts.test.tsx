import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { Markdown } from './Markdown';
import { PART_LINES, extendAnswerParts, firstPart, startsFlush, type AnswerParts } from './answer-parts';
import { scanGrownMarkdownBlocks, scanMarkdownBlocks, type MarkdownBlocks } from './markdown-blocks';

afterEach(cleanup);

// Sections of every kind of block, so parts must find their starts among them.
const section = (n: number) =>
  [
    `## Section ${n}`,
    `Some **text** about ${n} [1].`,
    '| a | b |\n|---|---|\n| 1 | 2 |',
    '```ts\nconst x = 1;\n\nconst y = 2;\n```',
    '$$\nx^2\n$$',
    `1. first ${n}\n2. second`,
    '> quoted',
    '---',
    `Closing line ${n}.`,
  ].join('\n\n');
const answer = Array.from({ length: 12 }, (_, n) => section(n)).join('\n\n');

describe('where the parts of an answer start', () => {
  it.each([
    ['Plain text', true],
    ['**Bold** start', true],
    ['- item\n- item', true],
    ['12. item', true],
    ['[a link](https://example.com) first', true],
    ['## Heading', false],
    ['Heading\n===', false],
    ['Text\nthen a heading underline\n---', false],
    ['Text\n\n---\n\nthen a break, not an underline', true],
    ['| a | b |\n|---|---|', false],
    ['a | b\n--|--', false],
    ['```\ncode\n```', false],
    ['    indented code', false],
    ['$$\nx\n$$', false],
    ['> quote', false],
    ['* * *', false],
    ['---', false],
    ['<div>html</div>', false],
  ])('%j starts flush: %s', (block, flush) => {
    expect(startsFlush(block)).toBe(flush);
  });

  it('makes the same parts piece by piece as from the whole answer', () => {
    const whole = extendAnswerParts(firstPart(), scanMarkdownBlocks(answer).blocks);
    expect(whole.starts.length).toBeGreaterThan(3);
    for (const size of [1, 5, 37, 400]) {
      let scanned: { text: string; scan: MarkdownBlocks } | null = null;
      let parts: AnswerParts = firstPart();
      for (let end = size; end < answer.length + size; end += size) {
        const text = answer.slice(0, end);
        const scan = scanGrownMarkdownBlocks(scanned, text);
        scanned = { text, scan };
        parts = extendAnswerParts(parts, scan.blocks);
      }
      expect(parts).toEqual(whole);
    }
    const blocks = scanMarkdownBlocks(answer).blocks;
    expect(whole.firstFlush).toBe(false);
    for (const [k, start] of whole.starts.entries()) {
      if (k === 0) continue;
      expect(startsFlush(blocks[start] ?? '')).toBe(true);
      const lines = blocks.slice(whole.starts[k - 1], start).join('\n').split('\n').length;
      expect(lines).toBeGreaterThanOrEqual(PART_LINES);
    }
  });

  it('returns the same parts when no block was added', () => {
    const blocks = scanMarkdownBlocks(answer).blocks;
    const parts = extendAnswerParts(firstPart(), blocks);
    expect(extendAnswerParts(parts, blocks)).toBe(parts);
  });
});

describe('a streamed answer drawn in parts', () => {
  // A redrawn element may keep an emptied style attribute: the same to the eye.
  const blocksOf = (root: Element) =>
    [...root.querySelectorAll('.prose > *')]
      .flatMap((el) => (el.classList.contains('answer-part') ? [...el.children] : [el]))
      .map((el) => el.outerHTML.replaceAll(' style=""', ''));

  // New blocks are drawn a few per task.
  const drawnAll = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

  // The first part is one only when the answer starts with a paragraph.
  it.each([
    ['a heading', answer, 'H2'],
    ['a paragraph', `Lead paragraph.\n\n${answer}`, 'DIV'],
  ])('starting with %s, holds the same elements in the same order as the answer drawn whole', async (_start, text, first) => {
    const streamed = render(<Markdown text={text.slice(0, 100)} growing />);
    for (let end = 160; end < text.length; end += 60) {
      streamed.rerender(<Markdown text={text.slice(0, end)} growing />);
      await drawnAll();
    }
    streamed.rerender(<Markdown text={text} />);
    await drawnAll();
    const parts = streamed.container.querySelectorAll('.answer-part');
    expect(parts.length).toBeGreaterThan(2);
    // All but the last are left out of layout when away from view.
    expect([...parts].map((p) => p.hasAttribute('data-settled'))).toEqual([...parts].map((_, k) => k < parts.length - 1));
    expect(streamed.container.querySelector('.prose > :first-child')?.tagName).toBe(first);
    const whole = render(<Markdown text={text} />);
    expect(whole.container.querySelector('.answer-part')).toBeNull();
    expect(blocksOf(streamed.container)).toEqual(blocksOf(whole.container));
  });

  it('starts its parts anew when the text is replaced, not grown', async () => {
    const view = render(<Markdown text={answer} growing />);
    view.rerender(<Markdown text={`Other text.\n\n${answer}`} growing />);
    for (let i = 0; i < 30; i++) await drawnAll();
    const whole = render(<Markdown text={`Other text.\n\n${answer}`} />);
    expect(blocksOf(view.container)).toEqual(blocksOf(whole.container));
  });
});
