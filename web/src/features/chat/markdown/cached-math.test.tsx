import { cleanup, render } from '@testing-library/react';
import renderMarkdown from 'react-markdown';
import rehypeKatex from 'rehype-katex';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import { afterEach, describe, expect, it, vi } from 'vitest';

const typeset = vi.hoisted(() => ({ calls: 0 }));
vi.mock('katex', async (original) => {
  const real = (await original<{ default: typeof import('katex').default }>()).default;
  const counted = {
    ...real,
    renderToString: (...args: Parameters<typeof real.renderToString>) => {
      typeset.calls += 1;
      return real.renderToString(...args);
    },
  };
  return { ...counted, default: counted };
});

const { Markdown } = await import('./Markdown');
const { citableSources } = await import('./citations');

afterEach(cleanup);

function html(element: React.ReactElement): string {
  const { container } = render(element);
  // Blocks drawn apart lose only the line breaks between them.
  const out = container.querySelector('.prose')?.innerHTML ?? container.innerHTML;
  cleanup();
  return out.replace(/>\n</g, '><');
}

// The math step as it was, without kept output.
function typesetFresh(text: string): string {
  return html(<div className="prose">{renderMarkdown({ children: text, remarkPlugins: [remarkGfm, remarkMath], rehypePlugins: [rehypeKatex] })}</div>);
}

describe('typeset formulas kept per formula', () => {
  it.each([
    ['inline', 'Energy $E = mc^2$ here and $E = mc^2$ again.'],
    ['display', 'Before\n\n$$\n\\frac{1}{n} \\sum_i x_i\n$$'],
    ['a math fence', '```math\na^2 + b^2 = c^2\n```'],
    ['a formula KaTeX refuses', 'Broken $\\frac{1}{$ formula'],
  ])('%s: the same output, typeset only the first time', (_case, text) => {
    const fresh = typesetFresh(text);
    expect(html(<Markdown text={text} />)).toBe(fresh);
    typeset.calls = 0;
    expect(html(<Markdown text={`${text} `} />)).toBe(fresh);
    expect(typeset.calls).toBe(0);
  });

  it('gives each message its own copy, so citation links in one do not reach another', () => {
    const text = 'Range $[1, 2]$ and [1].';
    const sources = citableSources([{ ref: 1, title: 'One', url: 'https://example.com/one' }]);
    const withLinks = html(<Markdown text={text} sources={sources} />);
    const plain = html(<Markdown text={`${text}\n`} />);
    expect(plain).toBe(typesetFresh(text));
    expect(withLinks).not.toBe(plain);
    expect(html(<Markdown text={`${text}\n\n`} sources={sources} />)).toBe(withLinks);
  });
});
