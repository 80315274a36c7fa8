import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import renderMarkdown from 'react-markdown';
import { CodeBlock } from './CodeBlock';
import { Markdown } from './Markdown';
import { LINES_PER_PIECE } from './fence-text';

afterEach(cleanup);

const long = `\`\`\`\n${Array.from({ length: LINES_PER_PIECE * 2 + 5 }, (_, i) => `line ${i}`).join('\n')}`;

describe('a fence still streaming', () => {
  // Drawn in pieces of lines, it must show exactly what the renderer's plain code block shows.
  it.each([
    ['an opener alone', '```', true],
    ['an opener and its line feed', '```\n', true],
    ['a language', '```py\nx = 1', true],
    ['a finished line', '```py\nx = 1\n', true],
    ['a blank line inside', '```py\nx = 1\n\n', true],
    ['tildes and words after the language', '~~~ js extra\na\n\nb', true],
    ['a shorter fence inside a longer one', '````\n```\nstill code', true],
    ['several pieces', long, true],
    ['an escaped language', '```c\\+\\+\nx', false],
    ['an indented opener', '  ```\n  indented', false],
  ])('%s', (_name, text, inPieces) => {
    const streaming = render(<Markdown text={text} growing />).container;
    const expected = render(<>{renderMarkdown({ children: text, components: { pre: CodeBlock } })}</>).container;
    expect(streaming.querySelectorAll('span.block').length > 0).toBe(inPieces && text.includes('\n') && !/^```\n?$/.test(text));
    const unwrapped = streaming.innerHTML.replace(/<span class="block">|<\/span>(?=<span class="block">|<\/code>)/g, '');
    expect(unwrapped).toBe(`<div class="prose">${expected.innerHTML}</div>`);
  });

  it('keeps full pieces as they were while the last one grows', () => {
    const view = render(<Markdown text={long} growing />);
    const first = view.container.querySelector('span.block');
    view.rerender(<Markdown text={`${long}\nmore`} growing />);
    expect(view.container.querySelector('span.block')).toBe(first);
    expect(view.container.querySelectorAll('span.block')).toHaveLength(3);
    expect(view.container.querySelector('code')?.textContent).toBe(`${long.slice(4)}\nmore\n`);
  });
});
