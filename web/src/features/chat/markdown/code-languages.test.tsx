import { act, cleanup, render, waitFor } from '@testing-library/react';
import renderMarkdown from 'react-markdown';
import rehypeHighlight from 'rehype-highlight';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QueuedWorker } from '../../../test/queued-code-worker';
import type { CodeQuery } from './code-work';

const detections = vi.hoisted(() => ({ onPage: 0 }));
vi.mock('./language-detection', async (original) => {
  const real = await original<typeof import('./language-detection')>();
  return {
    ...real,
    detectLanguage: (text: string) => {
      detections.onPage += 1;
      return real.detectLanguage(text);
    },
  };
});
const { detectLanguage: realDetect } = await vi.importActual<typeof import('./language-detection')>('./language-detection');
const { highlightFence } = await import('./fence-highlight');
// The worker's answers, without counting its guesses as the page's.
const workerAnswer = (query: CodeQuery) =>
  query.kind === 'language'
    ? ({ kind: 'language', language: realDetect(query.text) } as const)
    : ({ kind: 'fence', fence: highlightFence(query.code, query.language) } as const);

const listingOf = (lines: number) => Array.from({ length: lines }, (_, i) => `  t${i} = w(${i})`).join('\n');
const listing = listingOf(30);
const fence = `Here it is:\n\n\`\`\`\n${listing}\n\`\`\`\n\nAfter.`;
const longListing = listingOf(400);
const longFence = `Here it is:\n\n\`\`\`\n${longListing}\n\`\`\`\n\nAfter.`;
// A string that runs across the first cut between pieces (after line 32).
const longPython = `\`\`\`python\n${Array.from({ length: 30 }, (_, i) => `x${i} = ${i}`).join('\n')}\ns = """one\ntwo\nthree\nfour"""\n${Array.from({ length: 30 }, (_, i) => `def f${i}(): return "${i}"`).join('\n')}\n\`\`\``;

// The message pipeline as it was, guessing on the page, for comparison.
const guessing = rehypeHighlight({ detect: true });
function guessedOnPage(text: string): HTMLElement {
  const { container } = render(<div className="prose">{renderMarkdown({ children: text, rehypePlugins: [() => guessing] })}</div>);
  const pre = container.querySelector('pre')?.cloneNode(true) as HTMLElement;
  cleanup();
  return pre;
}

/** The code's text in runs of the same highlighting classes, however it is cut into elements. */
function runs(code: Element | null | undefined): Array<[string, string]> {
  const out: Array<[string, string]> = [];
  const walk = (node: Node, classes: string) => {
    if (node.nodeType === Node.TEXT_NODE) {
      const last = out.at(-1);
      if (last && last[0] === classes) last[1] += node.textContent ?? '';
      else out.push([classes, node.textContent ?? '']);
      return;
    }
    const own = (node as Element).className;
    const inner = own && own !== 'block' ? `${classes}/${own}` : classes;
    for (const child of node.childNodes) walk(child, inner);
  };
  if (code) for (const child of code.childNodes) walk(child, '');
  return out;
}

// One worker for the whole file, as on the page.
vi.stubGlobal('Worker', QueuedWorker);
const { Markdown } = await import('./Markdown');

beforeEach(() => {
  detections.onPage = 0;
});
afterEach(cleanup);

describe('a code block without a language', () => {
  it('is guessed in the worker, shown plain meanwhile, then drawn as the page would have guessed it', () => {
    const expected = guessedOnPage(fence).innerHTML;
    const { container } = render(<Markdown text={fence} />);
    const code = () => container.querySelector('pre code');
    expect(code()?.className).toBe('');
    expect(code()?.textContent).toBe(`${listing}\n`);
    expect(QueuedWorker.current?.queries.map((q) => q.query)).toEqual([{ kind: 'language', text: `${listing}\n` }]);
    act(() => QueuedWorker.current?.answerAll(workerAnswer));
    expect(code()?.className).toMatch(/^hljs language-\w+$/);
    expect(container.querySelector('pre')?.innerHTML).toBe(expected);
    expect(container.querySelector('.code-block-wrapper span.font-mono')?.textContent).toBe(
      code()?.className.replace(/^hljs language-/, ''),
    );
    // Drawn again (a conversation opened again), it is highlighted at once.
    cleanup();
    const again = render(<Markdown text={fence} />).container;
    expect(again.querySelector('pre')?.innerHTML).toBe(expected);
    expect(QueuedWorker.current?.queries).toEqual([]);
    expect(detections.onPage).toBe(0);
  });

  it('asks once while a growing answer draws the block again', () => {
    const text = fence.replace('Here it is', 'Listing');
    const changed = text.replace('t0 =', 'u0 =');
    const { rerender } = render(<Markdown text={changed} growing />);
    rerender(<Markdown text={`${changed} More`} growing />);
    rerender(<Markdown text={`${changed} More text`} growing />);
    expect(QueuedWorker.current?.queries).toHaveLength(1);
    QueuedWorker.current?.queries.splice(0);
  });

  it('is marked as highlighted without a language when no grammar recognises it', () => {
    const { container } = render(<Markdown text={'```\n…\n```'} />);
    act(() => QueuedWorker.current?.answerAll(workerAnswer));
    expect(container.querySelector('pre')?.innerHTML).toBe(guessedOnPage('```\n…\n```').innerHTML);
  });
});

describe('a long code block', () => {
  const highlightedPieces = (container: HTMLElement) =>
    [...container.querySelectorAll('pre code > span.block')].filter((piece) => piece.querySelector('span')).length;

  it('is highlighted in the worker, plain meanwhile, then piece by piece as the page would have drawn it', async () => {
    const expected = guessedOnPage(longFence).querySelector('code');
    const { container } = render(<Markdown text={longFence} />);
    const code = () => container.querySelector('pre code');
    expect(code()?.className).toBe('');
    expect(code()?.textContent).toBe(`${longListing}\n`);
    expect(container.querySelectorAll('pre code > span.block')).toHaveLength(13);
    expect(QueuedWorker.current?.queries.map((q) => q.query)).toEqual([{ kind: 'fence', code: `${longListing}\n` }]);
    act(() => QueuedWorker.current?.answerAll(workerAnswer));
    expect(code()?.className).toBe(expected?.className);
    expect(highlightedPieces(container)).toBeLessThan(13);
    await waitFor(() => expect(highlightedPieces(container)).toBe(13), { timeout: 15_000 });
    expect(runs(code())).toEqual(runs(expected));
    expect(container.querySelector('.code-block-wrapper span.font-mono')?.textContent).toBe(
      expected?.className.replace(/^hljs language-/, ''),
    );
    // Drawn again, it is not asked for again.
    cleanup();
    const again = render(<Markdown text={longFence} />).container;
    await waitFor(() => expect(highlightedPieces(again)).toBe(13), { timeout: 15_000 });
    expect(QueuedWorker.current?.queries).toEqual([]);
    expect(detections.onPage).toBe(0);
    // Guessing tries every grammar, with two highlighters here: slow on a busy machine.
  }, 30_000);

  it('with a language keeps a string that runs across pieces highlighted on both sides', async () => {
    const parsed = render(<div>{renderMarkdown({ children: longPython, rehypePlugins: [() => guessing] })}</div>).container;
    const expected = parsed.querySelector('code')?.cloneNode(true) as HTMLElement;
    cleanup();
    const { container } = render(<Markdown text={longPython} />);
    act(() => QueuedWorker.current?.answerAll(workerAnswer));
    await waitFor(() => expect(highlightedPieces(container)).toBe(2), { timeout: 15_000 });
    const code = container.querySelector('pre code');
    expect(code?.className).toBe('hljs language-python');
    expect(runs(code)).toEqual(runs(expected));
    expect([...(code?.children ?? [])].map((piece) => piece.querySelector('.hljs-string')?.textContent)).toEqual([
      expect.stringMatching(/^"""one\ntwo\n$/),
      expect.stringMatching(/^three\nfour"""/),
    ]);
  });

  it('asks once while a growing answer draws it again', () => {
    const changed = longFence.replace('t0 =', 'u0 =');
    const { rerender } = render(<Markdown text={changed} growing />);
    rerender(<Markdown text={`${changed} More`} growing />);
    rerender(<Markdown text={`${changed} More text`} growing />);
    expect(QueuedWorker.current?.queries).toHaveLength(1);
    QueuedWorker.current?.queries.splice(0);
  });
});

// Last: the worker is gone afterwards.
describe('without a worker', () => {
  it('code is highlighted on the page', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { container } = render(
      <>
        <Markdown text={'```\ndef f(x):\n    return x + 1\n```'} />
        <Markdown text={longPython.replace('x0 =', 'y0 =')} />
      </>,
    );
    const [short, long] = [...container.querySelectorAll('pre code')];
    expect(short?.className).toBe('');
    expect(long?.className).toBe('language-python');
    act(() => QueuedWorker.current?.onerror?.({ message: 'refused' } as ErrorEvent));
    expect(short?.className).toBe('hljs language-python');
    expect(detections.onPage).toBe(1);
    await waitFor(() => expect(long?.querySelectorAll('.hljs-string').length).toBeGreaterThan(0), { timeout: 15_000 });
    expect(long?.className).toBe('hljs language-python');
    expect(warn).toHaveBeenCalled();
  });
});
