// The interface's start as the entry script renders it, with the real analytics
// queue behind a spy: mounting App raises app_opened, once.
import { act, cleanup, render, screen } from '@testing-library/react';
import { StrictMode } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, expect, it, vi } from 'vitest';
import { preloadScreens } from './features/frame/app/lazy-screens';
import { track } from './lib/analytics';
import { App } from './App';

vi.mock('./lib/analytics/analytics', async (importOriginal) => {
  const real = await importOriginal<typeof import('./lib/analytics/analytics')>();
  return { ...real, track: vi.fn(real.track) };
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it('the start raises app_opened once', async () => {
  // Without a server the start's requests fail and are logged; that is not this test's matter.
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.useFakeTimers();
  render(
    <StrictMode>
      <MemoryRouter>
        <App />
      </MemoryRouter>
    </StrictMode>,
  );
  // The first start shows the welcome page, whose code loads on demand: the
  // case waits for it to draw, so no import of the start outlives the test.
  await act(() => preloadScreens());
  expect(screen.getByRole('heading', { name: 'Kavelund' })).toBeInTheDocument();
  await act(() => vi.advanceTimersByTimeAsync(60_000));
  expect(vi.mocked(track).mock.calls.filter(([event]) => event === 'app_opened')).toEqual([['app_opened']]);
});
