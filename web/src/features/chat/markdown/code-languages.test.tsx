import { act, cleanup, render } from '@testing-library/react';
import renderMarkdown from 'react-markdown';
import rehypeHighlight from 'rehype-highlight';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LanguageAnswer, LanguageQuery } from './language-worker';

const detections = vi.hoisted(() => ({ onPage: 0 }));
vi.mock('./language-detection', async (original) => {
  const real = await original<typeof import('./language-detection')>();
  return {
    detectLanguage: (text: string) => {
      detections.onPage += 1;
      return real.detectLanguage(text);
    },
  };
});
const { detectLanguage: realDetect } = await vi.importActual<typeof import('./language-detection')>('./language-detection');

// Stands in for the browser's worker: queries wait until the test answers them.
class QueuedWorker {
  static current: QueuedWorker | null = null;
  onmessage: ((event: MessageEvent<LanguageAnswer>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  queries: LanguageQuery[] = [];
  constructor() {
    QueuedWorker.current = this;
  }
  postMessage(query: LanguageQuery) {
    this.queries.push(query);
  }
  terminate() {}
  answerAll() {
    for (const query of this.queries.splice(0)) {
      const answer: LanguageAnswer = { id: query.id, language: realDetect(query.text) };
      this.onmessage?.({ data: answer } as MessageEvent<LanguageAnswer>);
    }
  }
}

const listing = Array.from({ length: 400 }, (_, i) => `  t${i} = w(${i})`).join('\n');
const fence = `Here it is:\n\n\`\`\`\n${listing}\n\`\`\`\n\nAfter.`;

// The message pipeline as it was, guessing on the page, for comparison.
const guessing = rehypeHighlight({ detect: true });
function guessedOnPage(text: string): string {
  const { container } = render(<div className="prose">{renderMarkdown({ children: text, rehypePlugins: [() => guessing] })}</div>);
  const html = container.querySelector('pre')?.innerHTML ?? '';
  cleanup();
  return html;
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
    const expected = guessedOnPage(fence);
    const { container } = render(<Markdown text={fence} />);
    const code = () => container.querySelector('pre code');
    expect(code()?.className).toBe('');
    expect(code()?.textContent).toBe(`${listing}\n`);
    expect(QueuedWorker.current?.queries.map((q) => q.text)).toEqual([`${listing}\n`]);
    act(() => QueuedWorker.current?.answerAll());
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
    // Guessing tries every grammar, with two highlighters here: slow on a busy machine.
  }, 30_000);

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
    act(() => QueuedWorker.current?.answerAll());
    expect(container.querySelector('pre')?.innerHTML).toBe(guessedOnPage('```\n…\n```'));
  });

  // Last: the worker is gone afterwards.
  it('is guessed on the page when the worker cannot run', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { container } = render(<Markdown text={'```\ndef f(x):\n    return x + 1\n```'} />);
    expect(container.querySelector('pre code')?.className).toBe('');
    act(() => QueuedWorker.current?.onerror?.({ message: 'refused' } as ErrorEvent));
    expect(container.querySelector('pre code')?.className).toBe('hljs language-python');
    expect(warn).toHaveBeenCalled();
    expect(detections.onPage).toBe(1);
  });
});
