import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BackendBanner } from './BackendBanner';
import { runManuallyCommand } from './backend-banner-rule';

function renderBanner(writeText: () => Promise<void>) {
  Object.defineProperty(navigator, 'clipboard', { value: { writeText: vi.fn(writeText) }, configurable: true });
  render(
    <MemoryRouter initialEntries={['/']}>
      <Routes>
        <Route path="/" element={<BackendBanner />} />
        <Route path="/settings" element={<p>settings page</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

describe('BackendBanner', () => {
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it.each([
    ['accepts', () => Promise.resolve(), 'Copied'],
    ['refuses', () => Promise.reject(new Error('denied')), 'Copy failed'],
  ])('when the clipboard %s it says "%s" for 2 s', async (_case, writeText, label) => {
    vi.useFakeTimers();
    renderBanner(writeText);
    expect(screen.getByText(runManuallyCommand())).toBeInTheDocument();
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Copy command' }));
      await Promise.resolve();
    });
    expect(navigator.clipboard.writeText).toHaveBeenCalledWith(runManuallyCommand());
    expect(screen.getByRole('button', { name: label })).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(2_000);
    });
    expect(screen.getByRole('button', { name: 'Copy command' })).toBeInTheDocument();
  });

  it('leads to the settings with "Change URL"', () => {
    renderBanner(() => Promise.resolve());
    fireEvent.click(screen.getByRole('button', { name: 'Change URL' }));
    expect(screen.getByText('settings page')).toBeInTheDocument();
  });
});
