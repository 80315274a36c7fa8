// The screens besides the chat load on demand; once loaded they draw in the
// same render, so a screen opened after the preload shows no empty frame.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

async function freshScreens() {
  vi.resetModules();
  return import('./lazy-screens');
}

describe('screens loaded on demand', () => {
  beforeEach(() => {
    Object.defineProperty(navigator, 'clipboard', { value: { writeText: vi.fn() }, configurable: true });
  });
  afterEach(cleanup);

  it('shows a screen opened before its code is there once the code is loaded', async () => {
    const { LogsPage } = await freshScreens();
    const { container } = render(<LogsPage />);
    expect(container).toBeEmptyDOMElement();
    // The screens' module is large for the DOM emulator to load: on a busy machine, tens of seconds.
    expect(await screen.findByText('0 entries', {}, { timeout: 60_000 })).toBeInTheDocument();
  }, 90_000);

  it('draws a screen in its first render after the preload', async () => {
    const { LogsPage, preloadScreens } = await freshScreens();
    await preloadScreens();
    render(<LogsPage />);
    expect(screen.getByText('0 entries')).toBeInTheDocument();
  });
});
