import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import renderMarkdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import { Markdown } from './Markdown';
import { citableSources } from './citations';
import { scanGrownMarkdownBlocks, scanMarkdownBlocks, splitMarkdownBlocks } from './markdown-blocks';
import { rehypePlugins, remarkPlugins } from './markdown-pipeline';
import { CodeBlock } from './CodeBlock';

afterEach(cleanup);

const sources = citableSources([
  { ref: 1, title: 'Quarterly report', url: 'https://example.com/one', sender: 'Ann', date: '2025-06-05T12:00:00' },
  { ref: 2, title: '', url: 'https://example.com/two' },
  { ref: 3, title: 'No address' },
]);

function renderMd(text: string, withSources = true) {
  return render(<Markdown text={text} sources={withSources ? sources : undefined} />).container;
}

describe('citations through the pipeline', () => {
  it('links a marker and swallows the blank before punctuation', () => {
    for (const text of ['See [1].', 'See [1] .']) {
      const p = renderMd(text).querySelector('p');
      const link = p?.querySelector('a.research-citation');
      expect(link?.getAttribute('href')).toBe('https://example.com/one');
      expect(link?.getAttribute('data-ref')).toBe('1');
      expect(link?.getAttribute('target')).toBe('_blank');
      expect(link?.getAttribute('rel')).toBe('noopener noreferrer');
      expect(link?.getAttribute('title')).toBe('Quarterly report\nAnn · Jun 5, 2025');
      expect(p?.textContent).toBe('See 1.');
    }
  });

  it('links every number of a marker in a row', () => {
    const p = renderMd('Both [1, 2] agree.').querySelector('p');
    expect([...(p?.querySelectorAll('a') ?? [])].map((a) => a.textContent)).toEqual(['1', '2']);
    expect(p?.querySelectorAll('a')[1]?.getAttribute('title')).toBe('Source 2');
    expect(p?.textContent).toBe('Both 12 agree.');
  });

  it('leaves markers with an unknown or address-less source as written', () => {
    expect(renderMd('Maybe [1, 9] or [3].').querySelector('p')?.textContent).toBe('Maybe [1, 9] or [3].');
    expect(renderMd('Maybe [1, 9].').querySelectorAll('a')).toHaveLength(0);
  });

  it('never touches code', () => {
    const container = renderMd('Inline `[2]` here\n\n```\nlist[2]\n```');
    expect(container.querySelectorAll('a')).toHaveLength(0);
    expect(container.querySelector('p code')?.textContent).toBe('[2]');
  });

  it('turns a markdown link labelled with a source number into its citation', () => {
    const link = renderMd('[2](https://elsewhere.example)').querySelector('a');
    expect(link?.getAttribute('href')).toBe('https://example.com/two');
    expect(link?.className).toBe('research-citation');
  });

  it('keeps dangerous addresses out, from the model and from sources', () => {
    const hostile = citableSources([{ ref: 1, url: 'javascript:alert(1)' }]);
    const { container } = render(<Markdown text="[x](javascript:alert(2)) and [1]." sources={hostile} />);
    const links = [...container.querySelectorAll('a')];
    expect(links).toHaveLength(2);
    for (const link of links) expect(link.getAttribute('href') ?? '').toBe('');
  });

  it('shows raw HTML as literal text', () => {
    const container = renderMd('<img src=x onerror="alert(1)"> <b>bold</b>', false);
    expect(container.querySelector('img')).toBeNull();
    expect(container.querySelector('b')).toBeNull();
    expect(container.textContent).toContain('<b>bold</b>');
  });
});

describe('rendering', () => {
  it('highlights a fence without a language and labels it with the detected one', () => {
    const container = renderMd('```\ndef f(x):\n    return x + 1\n```', false);
    expect(container.querySelector('.code-block-wrapper span.font-mono')?.textContent).toBe('python');
    expect(container.querySelector('pre code.hljs')).not.toBeNull();
    expect(container.querySelector('pre code')?.className).toMatch(/language-/);
  });

  it.each([
    ['accepts', () => Promise.resolve()],
    ['refuses', () => Promise.reject(new Error('denied'))],
  ])('copies a block without its last line feed and says "Copied" when the clipboard %s', async (_case, writeText) => {
    const write = vi.fn(writeText);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText: write }, configurable: true });
    renderMd('```js\nconst a = 1;\n```', false);
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Copy' }));
      await Promise.resolve();
    });
    expect(write).toHaveBeenCalledWith('const a = 1;');
    expect(screen.getByRole('button', { name: 'Copied' })).toBeInTheDocument();
  });

  it('leaves a streaming fence plain until it closes, then highlights it once', () => {
    const open = 'Intro\n\n```py\nprint(1)\n\n```\n\nNext:\n\n```\ndef f(x):\n    return x'
    const { container, rerender } = render(<Markdown text={open} growing />);
    const codes = () => [...container.querySelectorAll('pre code')];
    expect(codes()).toHaveLength(2);
    // The closed fence before it is highlighted; the open one is plain text, no language guessed.
    expect(codes()[0]?.className).toContain('hljs');
    expect(codes()[1]?.className).toBe('');
    expect(codes()[1]?.querySelector('[class*="hljs"]')).toBeNull();
    expect(codes()[1]?.textContent).toBe('def f(x):\n    return x\n');
    rerender(<Markdown text={`${open} + 1\n\`\`\``} growing />);
    expect(codes()[1]?.className).toMatch(/hljs language-python/);
    rerender(<Markdown text={`${open} + 1`} />);
    expect(codes()[1]?.className).toMatch(/hljs language-/);
  });

  it('draws a long table from pieces of rows as the one table it is', () => {
    const rows = Array.from({ length: 100 }, (_, i) => `| ${i} | **${i * 7}** | \`x|y\` | [${i}](https://example.com/${i}) |`);
    const text = ['| step | value | code | link |', '|:--|--:|:-:|---|', ...rows].join('\n');
    const whole = render(<div className="prose">{renderMarkdown({ children: text, remarkPlugins: [remarkGfm] })}</div>);
    const expected = whole.container.querySelector('.prose')?.innerHTML.replace(/\n/g, '');
    cleanup();
    const container = renderMd(text, false);
    expect(container.querySelectorAll('table')).toHaveLength(1);
    expect(container.querySelectorAll('tbody tr')).toHaveLength(100);
    expect(container.querySelector('.prose')?.innerHTML.replace(/\n/g, '')).toBe(expected);
  });

  it('renders tables and math', () => {
    const container = renderMd('| a | b |\n|---|---|\n| 1 | 2 |\n\n$$\nx^2\n$$\n\nand $y$', false);
    expect(container.querySelectorAll('td')).toHaveLength(2);
    expect(container.querySelectorAll('.katex').length).toBeGreaterThanOrEqual(2);
  });
});

describe('splitMarkdownBlocks', () => {
  const corpus = [
    '# Title\n\nPara one\n\nPara two with [1].',
    'Intro\n\n```js\nconst a = 1;\n\nconst b = 2;\n```\n\nAfter',
    '1. one\n\n2. two\n\n   continued\n\n- x\n\n- y\n\nEnd',
    '$$\na\n\nb\n$$\n\ntext',
    '| h |\n|---|\n| c |\n\n> quote\n\n    indented code\n\nend',
    'See [ref].\n\n[ref]: https://example.com',
    'Text[^1]\n\n[^1]: note',
    'Heading\n===\n\ntext\n---\n\n***\n\nafter',
    'Lead in:\n```py\nx = 1\n```\nright after\n\nnext',
    '> quote\ncontinued\n\n> second\n\n| a | b |\n|:-|-:|\n| 1 | 2 |\n| 3 | 4 |\n\nend',
    '- [ ] task\n- [x] done\n\n  still the list\n\n~~~\nopen fence\n\nstill open',
    '5. **Five**\n\n6. Six\n   - nested\n\n     loose\n   - more\n\n7. Seven\n\nAfter the list',
    '* one\n\n  ```sh\n  ls\n\n  pwd\n  ```\n\n* two\n\n      indented code in an item\n\n+ another list',
    'Steps:\n\n1. first\n\n   $$\n   x\n\n   y\n   $$\n\n10. tenth\n\n> - quoted item\n>\n> - another\n\nend',
    '<div>\n\nhtml\n</div>\n```js\nx\n\ny\n```\n\n---\n\nafter',
    '<!-- a note\n\n```\n-->\n\ntext\n\n<pre>\none\n\n$$\n</pre>\n\nend',
    '<span>\n```\nnot a fence\n\nstill text\n```\n\nlast',
    '- ```\n  c\n\n  d\n  ```\n\n```\nunclosed\n\n~~~\nt\n~~~\n\n- a',
    '1. ```sh\n   ls\n\nafter the item\n\n```\nopen',
  ];

  // The reference is one pass of the whole text through the same pipeline, without cutting it.
  const inOnePass = (text: string) =>
    render(
      <div className="prose">
        {renderMarkdown({ children: text, remarkPlugins, rehypePlugins: rehypePlugins(sources), components: { pre: CodeBlock } })}
      </div>,
    ).container.querySelector('.prose')?.innerHTML ?? '';

  it.each(corpus)('renders %j cut into blocks as one pass of the whole text', (text) => {
    const parts = splitMarkdownBlocks(text);
    expect(parts.join('\n')).toBe(text);
    const whole = inOnePass(text);
    const pieces = render(<Markdown text={text} sources={sources} />).container.querySelector('.prose')?.innerHTML ?? '';
    expect(pieces.replace(/\n/g, '')).toBe(whole.replace(/\n/g, ''));
  });

  it('scans a growing text from its last block on as it would scan it whole', () => {
    for (const text of corpus) {
      for (let cut = 0; cut <= text.length; cut++) {
        const head = text.slice(0, cut);
        const previous = { text: head, scan: scanMarkdownBlocks(head) };
        for (const grown of [text, text.slice(0, Math.min(text.length, cut + 3)), `${head}\n\n[late]: https://example.com`]) {
          expect(scanGrownMarkdownBlocks(previous, grown)).toEqual(scanMarkdownBlocks(grown));
        }
      }
    }
    expect(scanGrownMarkdownBlocks({ text: 'a\n\nb', scan: scanMarkdownBlocks('a\n\nb') }, 'x')).toEqual(scanMarkdownBlocks('x'));
  });

  it('cuts between finished paragraphs and keeps fences whole', () => {
    expect(splitMarkdownBlocks('a\n\nb\n\n```\nc\n\nd\n```')).toEqual(['a\n', 'b\n', '```\nc\n\nd\n```']);
  });
});
