import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { MessageMarkdown } from './MessageMarkdown';

afterEach(cleanup);

describe('MessageMarkdown', () => {
  it('shows the text as it came until the renderer is evaluated, then as markdown in the same place', async () => {
    const { container } = render(<MessageMarkdown text={'Some **bold** words\n\n$x^2$'} />);
    // Readable and findable before the markdown libraries run.
    expect([...container.querySelectorAll('p')].map((p) => p.textContent)).toEqual(['Some **bold** words', '$x^2$']);
    expect(container.querySelector('strong')).toBeNull();

    const bold = await screen.findByText('bold', undefined, { timeout: 15_000 });
    expect(bold.tagName).toBe('STRONG');
    expect(container.querySelector('.katex')).not.toBeNull();
    expect(container.querySelectorAll('.prose')).toHaveLength(1);
    // Loading the markdown, math and highlighting code for the first time is
    // slow on a busy machine; the wait above, not the test, sets the bound.
  }, 20_000);
});
