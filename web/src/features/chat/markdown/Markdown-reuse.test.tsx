import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

const calls = vi.hoisted(() => ({ texts: [] as string[] }));
vi.mock('react-markdown', async (original) => {
  const real = await original<typeof import('react-markdown')>();
  return {
    ...real,
    default: (options: Parameters<typeof real.default>[0]) => {
      calls.texts.push(String(options.children));
      return real.default(options);
    },
  };
});

const { Markdown } = await import('./Markdown');

afterEach(cleanup);

describe('a growing answer', () => {
  it('parses only the block that changed', () => {
    const start = 'First paragraph.\n\n```js\nconst a = 1;\n```\n\nThird';
    const view = render(<Markdown text={start} />);
    calls.texts.length = 0;
    view.rerender(<Markdown text={`${start} grows`} />);
    expect(calls.texts).toEqual(['Third grows']);
    calls.texts.length = 0;
    view.rerender(<Markdown text={`${start} grows\n\nFourth`} />);
    expect(calls.texts).toEqual(['Third grows\n', 'Fourth']);
  });

  it('parses only the last piece of rows of a growing long table', () => {
    const rows = (from: number, to: number) => Array.from({ length: to - from }, (_, i) => `| ${from + i} | v |`);
    const head = ['| n | v |', '|---|---|'];
    const view = render(<Markdown text={[...head, ...rows(0, 70)].join('\n')} growing />);
    calls.texts.length = 0;
    view.rerender(<Markdown text={[...head, ...rows(0, 71)].join('\n')} growing />);
    expect(calls.texts).toEqual([[...head, ...rows(64, 71)].join('\n')]);
    expect(view.container.querySelectorAll('tbody tr')).toHaveLength(71);
  });
});
