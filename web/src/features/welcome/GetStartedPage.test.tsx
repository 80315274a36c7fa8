import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, type FakeBridge } from '../../test/fake-bridge';
import { GetStartedPage } from './GetStartedPage';
import { installCommands } from './InstallGuide';
import { recordBootWord, resetServerWordForTests, shareHealthQuestion } from '../../lib/api/server-word';

const health = vi.hoisted(() => ({ answers: [] as boolean[] }));

vi.mock('../../lib/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../lib/api')>()),
  checkHealth: vi.fn(() => Promise.resolve(health.answers.shift() ?? false)),
}));

declare const jsdom: { reconfigure(options: { url: string }): void };

function renderAt(onDismiss = vi.fn()) {
  render(
    <MemoryRouter initialEntries={['/get-started']}>
      <Routes>
        <Route path="/get-started" element={<GetStartedPage onDismiss={onDismiss} />} />
        <Route path="/" element={<p>chat page</p>} />
      </Routes>
    </MemoryRouter>,
  );
  return onDismiss;
}

async function settle() {
  await act(async () => {
    await Promise.resolve();
  });
}

describe('GetStartedPage', () => {
  let bridge: FakeBridge | undefined;

  beforeEach(() => {
    health.answers = [];
    jsdom.reconfigure({ url: 'http://localhost:3000/get-started' });
  });

  afterEach(() => {
    cleanup();
    bridge?.remove();
    bridge = undefined;
    resetServerWordForTests();
    vi.useRealTimers();
  });

  it.each([
    { word: 'nothing yet', healthy: false, boot: null, shows: 'Starting the local server...' },
    { word: 'another user on the port', healthy: false, boot: { state: 'starting', message: 'Port 8000 is held by another user' }, shows: 'Port 8000 is held by another user' },
    { word: 'a failed boot', healthy: false, boot: { state: 'failed', message: 'Cannot connect to backend' }, shows: 'Cannot connect to backend' },
    { word: 'ready but unhealthy', healthy: false, boot: { state: 'ready', message: null }, shows: 'Starting the local server...' },
  ])('greets the desktop user without the ready card until the program vouches for its server: $word', async ({ healthy, boot, shows }) => {
    bridge = installFakeBridge();
    await act(async () => {
      await shareHealthQuestion(() => Promise.resolve(healthy));
      recordBootWord(boot);
    });
    renderAt();
    expect(screen.getByRole('heading', { name: 'Kavelund Desktop' })).toBeInTheDocument();
    expect(screen.getByText(shows)).toBeInTheDocument();
    expect(screen.queryByText('All systems running')).toBeNull();
    expect(screen.queryByText(/Your local AI is ready/)).toBeNull();
    expect(screen.queryByRole('button', { name: 'Start Chatting' })).toBeNull();
  });

  it('shows "All systems running" once check_health says yes, and "Start Chatting" dismisses and opens the chat', async () => {
    bridge = installFakeBridge();
    const onDismiss = renderAt();
    expect(screen.queryByText('All systems running')).toBeNull();
    await act(async () => {
      await shareHealthQuestion(() => Promise.resolve(true));
    });
    expect(screen.getByText('All systems running')).toBeInTheDocument();
    expect(screen.getByText(/Your local AI is ready/)).toBeInTheDocument();
    expect(screen.getByText('v2.8')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Start Chatting' }));
    expect(onDismiss).toHaveBeenCalledTimes(1);
    expect(screen.getByText('chat page')).toBeInTheDocument();
  });

  it.each(['localhost', '127.0.0.1', '0.0.0.0'])('shows the install guide at %s', async (host) => {
    jsdom.reconfigure({ url: `http://${host}:8000/get-started` });
    renderAt();
    await settle();
    expect(screen.getByRole('heading', { name: 'Kavelund' })).toBeInTheDocument();
    expect(screen.getByText('Desktop App', { selector: 'span' })).toBeInTheDocument();
  });

  it('offers the chat from the install guide once the server answers', async () => {
    vi.useFakeTimers();
    health.answers = [false, true];
    const onDismiss = renderAt();
    await settle();
    expect(screen.queryByRole('button', { name: 'Start Chatting' })).toBeNull();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(5_000);
    });
    fireEvent.click(screen.getByRole('button', { name: 'Start Chatting' }));
    expect(onDismiss).toHaveBeenCalledTimes(1);
    expect(screen.getByText('chat page')).toBeInTheDocument();
  });

  it('copies the clone block as two lines, each ending with a line feed', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    renderAt();
    await settle();
    fireEvent.click(screen.getAllByRole('button', { name: 'Copy' })[0]!);
    expect(writeText).toHaveBeenCalledWith(installCommands.clone);
    expect(installCommands.clone.split('\n')).toEqual([expect.stringMatching(/^git clone \S+$/), 'cd Kavelund', '']);
  });

  it('offers the installer for this computer first', async () => {
    vi.spyOn(navigator, 'platform', 'get').mockReturnValue('Win32');
    renderAt();
    await settle();
    const primary = screen.getByRole('link', { name: /Download for Windows \(64-bit\)/ });
    expect(primary.getAttribute('href')).toMatch(/\/Kavelund_x64-setup\.msi$/);
    expect(screen.getByRole('link', { name: 'Linux (RPM)' }).getAttribute('href')).toMatch(/\/Kavelund_x86_64\.rpm$/);
  });

  it.each([
    [true, 'Server is running'],
    [false, 'Server is not responding. The backend may be starting up.'],
  ])('elsewhere checks the server once (healthy: %s)', async (healthy, text) => {
    vi.useFakeTimers();
    jsdom.reconfigure({ url: 'https://orvik.example.org/get-started' });
    health.answers = [healthy, !healthy];
    renderAt();
    expect(screen.getByRole('heading', { name: 'ORVIK AI Rodozererazu' })).toBeInTheDocument();
    expect(screen.getByText('Checking server...')).toBeInTheDocument();
    await settle();
    expect(screen.getByText(text)).toBeInTheDocument();
    // No retry: the first answer stays until the page is opened again.
    await act(async () => {
      await vi.advanceTimersByTimeAsync(30_000);
    });
    expect(screen.getByText(text)).toBeInTheDocument();
  });
});
