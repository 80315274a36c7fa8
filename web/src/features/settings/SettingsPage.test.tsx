import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { resolveApiBase } from '../../lib/api';
import { loadUpdaterPlugin } from '../../lib/plugins';
import { installFakeBridge } from '../../test/fake-bridge';
import { useAppStore, DEFAULT_SETTINGS } from '../../store';
import { SettingsPage } from './SettingsPage';

async function renderPage() {
  render(<SettingsPage />);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
}

const section = (title: string) => screen.getByRole('region', { name: title });

beforeAll(async () => {
  await loadUpdaterPlugin();
});

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal('fetch', vi.fn(() => Promise.reject(new TypeError('offline'))));
  useAppStore.setState({ settings: { ...DEFAULT_SETTINGS } });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete window.__KAVELUND_BRIDGE__;
});

// The page draws many cards: give a busy machine room.
describe('SettingsPage', { timeout: 20_000 }, () => {
  it('shows the twelve cards in order', async () => {
    await renderPage();
    expect(screen.getAllByRole('region').map((card) => card.getAttribute('aria-label'))).toEqual([
      'Appearance', 'Connection', 'Inference source', 'Models', 'API Keys', 'Tools',
      'Memory', 'Model Defaults', 'Speech', 'Data', 'Updates', 'About',
    ]);
  });

  it('never puts a saved key back into the page', async () => {
    window.localStorage.setItem('Kavelund-openai-key', 'sk-proj-secret-0123456789wxyz');
    useAppStore.setState({ settings: { ...DEFAULT_SETTINGS, apiKey: 'server-key-abcdefgh1234' } });
    await renderPage();
    expect(document.body.innerHTML).not.toContain('secret-0123456789');
    expect(document.body.innerHTML).not.toContain('server-key');
    const box = screen.getByLabelText('OpenAI API key');
    expect(box).toHaveValue('');
    expect(box).toHaveAttribute('placeholder', 'Saved ••••••••wxyz');

    fireEvent.change(box, { target: { value: 'sk-new' } });
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(window.localStorage.getItem('Kavelund-openai-key')).toBe('sk-new');
    expect(within(section('API Keys')).getByText('Saved')).toBeInTheDocument();
    fireEvent.change(box, { target: { value: '' } });
    expect(window.localStorage.getItem('Kavelund-openai-key')).toBeNull();
  });

  it('uses a typed API address only once it is a whole address', async () => {
    await renderPage();
    const box = screen.getByLabelText('API URL');
    for (const half of ['h', 'http:', 'http:/', 'localhost:9000']) {
      fireEvent.change(box, { target: { value: half } });
      expect(useAppStore.getState().settings.apiUrl).toBe('');
      expect(resolveApiBase()).toBe('');
    }
    expect(screen.getByText(/Not a complete address yet/)).toBeInTheDocument();
    fireEvent.change(box, { target: { value: 'http://127.0.0.1:9000/' } });
    expect(resolveApiBase()).toBe('http://127.0.0.1:9000');
    fireEvent.change(box, { target: { value: '' } });
    expect(useAppStore.getState().settings.apiUrl).toBe('');
  });

  it('claims "Saved" only for what storage kept', async () => {
    await renderPage();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    fireEvent.click(screen.getByRole('radio', { name: 'Dark' }));
    fireEvent.click(screen.getByRole('switch', { name: 'Use memory context' }));
    fireEvent.change(screen.getByLabelText('OpenAI API key'), { target: { value: 'sk-x' } });
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(screen.queryByText('Saved')).toBeNull();
    expect(useAppStore.getState().settings.theme).toBe('system');
  });

  it('does not report the inference source as saved, since nothing keeps it', async () => {
    await renderPage();
    fireEvent.change(screen.getByLabelText('Source'), { target: { value: 'custom' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save inference source' }));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    const message = within(section('Inference source')).getByRole('status');
    expect(message).toHaveTextContent(/^Not saved/);
  });

  it.each([
    ['no updater in the program', undefined, ['Checking...', 'Check now']],
    ['an updater that answers none', () => null, ['Checking...', 'Already up to date']],
    ['an update', () => ({ rid: 1, currentVersion: '1.0.1', version: '1.1.0', rawJson: {} }), ['Checking...', 'Update available — see banner above']],
  ])('"Check now" with %s', async (_name, check, labels) => {
    installFakeBridge(check ? { 'plugin:updater|check': check } : {});
    await renderPage();
    const card = section('Updates');
    fireEvent.click(within(card).getByRole('button', { name: 'Check now' }));
    const seen = [within(card).getAllByRole('button')[0]?.textContent ?? ''];
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    seen.push(within(card).getAllByRole('button')[0]?.textContent ?? '');
    expect(seen).toEqual(labels);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(4000);
    });
    expect(within(card).getByRole('button', { name: 'Check now' })).toBeEnabled();
  });

  it('reads stored memory numbers back within their ranges', async () => {
    window.localStorage.setItem('Kavelund-memory-top-k', '7');
    window.localStorage.setItem('Kavelund-memory-max-tokens', '99999');
    window.localStorage.setItem('Kavelund-memory-min-score', 'abc');
    await renderPage();
    expect(screen.getByRole('slider', { name: 'Results to inject' })).toHaveValue('7');
    expect(screen.getByRole('slider', { name: 'Max context tokens' })).toHaveValue('8192');
    expect(screen.getByRole('slider', { name: 'Min relevance score' })).toHaveValue('0.1');
  });

  it('deletes only on a second click within 3 s, and keeps settings and keys', async () => {
    const stored = JSON.stringify({
      version: 1,
      conversations: { a: { id: 'a', title: 'A', createdAt: 1, updatedAt: 1, model: 'm', messages: [] } },
      activeId: 'a',
    });
    window.localStorage.setItem('Kavelund-conversations', stored);
    window.localStorage.setItem('Kavelund-gemini-key', 'AIza-kept');
    useAppStore.getState().loadConversations();
    await renderPage();
    const card = section('Data');
    fireEvent.click(within(card).getByRole('button', { name: 'Clear' }));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3000);
    });
    fireEvent.click(within(card).getByRole('button', { name: 'Clear' }));
    expect(window.localStorage.getItem('Kavelund-conversations')).toBe(stored);
    fireEvent.click(within(card).getByRole('button', { name: 'Click again to confirm' }));
    expect(window.localStorage.getItem('Kavelund-conversations')).toBeNull();
    expect(within(card).getByText('0 stored locally')).toBeInTheDocument();
    expect(window.localStorage.getItem('Kavelund-gemini-key')).toBe('AIza-kept');
  });

  it('sends "allow" when the policy could not be read, and shows it once the server took it', async () => {
    const posted: unknown[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string, init?: RequestInit) => {
        if (url.endsWith('/v1/settings/network') && init?.method === 'POST') {
          posted.push(JSON.parse(String(init.body)));
          return Promise.resolve(new Response('{"allow_internet":true}', { status: 200 }));
        }
        return Promise.reject(new TypeError('offline'));
      }),
    );
    await renderPage();
    const toggle = screen.getByRole('switch', { name: 'Allow external internet' });
    expect(toggle).toHaveAttribute('aria-checked', 'false');
    fireEvent.click(toggle);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(posted).toEqual([{ allow_internet: true }]);
    expect(toggle).toHaveAttribute('aria-checked', 'true');
  });

  it('in the desktop window, a speech save the program refuses shows no "Saved" but keeps what was stored', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    installFakeBridge();
    await renderPage();
    fireEvent.change(screen.getByLabelText('Speech backend'), { target: { value: 'openai' } });
    fireEvent.change(screen.getByLabelText('Speech OpenAI API key'), { target: { value: 'sk-speech' } });
    fireEvent.click(within(section('Speech')).getAllByRole('button', { name: 'Save' })[0]!);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(window.localStorage.getItem('Kavelund-speech-backend')).toBe('openai');
    expect(window.localStorage.getItem('Kavelund-speech-openai-key')).toBe('sk-speech');
    expect(within(section('Speech')).queryByText('Saved')).toBeNull();
    expect(logged).toHaveBeenCalledWith('Failed to save speech config:', 'Command save_speech_config_cmd not found');
  });
});

describe('SettingsPage when the server refuses a setting', { timeout: 20_000 }, () => {
  /** The server answers `status` to every write and fails every read. */
  function serverRefusing(status: number) {
    const posted: string[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string, init?: RequestInit) => {
        if (init?.method !== 'POST') return Promise.reject(new TypeError('offline'));
        posted.push(new URL(url, 'http://page').pathname);
        return Promise.resolve(new Response('{"detail":"no"}', { status }));
      }),
    );
    return posted;
  }

  it.each([
    [
      'Allow external internet',
      () => fireEvent.click(screen.getByRole('switch', { name: 'Allow external internet' })),
      '/v1/settings/network',
      'Not saved (Failed to set network policy: 503)',
      () => expect(screen.getByRole('switch', { name: 'Allow external internet' })).toHaveAttribute('aria-checked', 'false'),
    ],
    [
      'Tools',
      () => {
        fireEvent.change(screen.getByLabelText('Web search API key'), { target: { value: 'tvly-new' } });
        fireEvent.click(within(section('Tools')).getByRole('button', { name: 'Save' }));
      },
      '/v1/settings/search-key',
      'Not saved (Failed to set search key: 503)',
      () => {
        expect(window.localStorage.getItem('Kavelund-search-key')).toBe('tvly-old');
        expect(screen.getByLabelText('Web search API key')).toHaveValue('tvly-new');
      },
    ],
  ])('a refused change of %s says so and keeps what is shown and stored', async (_name, change, path, told, kept) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    window.localStorage.setItem('Kavelund-search-key', 'tvly-old');
    const posted = serverRefusing(503);
    await renderPage();
    change();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(posted).toEqual([path]);
    expect(screen.getByRole('alert')).toHaveTextContent(told);
    expect(screen.queryByRole('status')).toBeNull();
    kept();
  });
});

describe('SettingsPage automatic update checks', { timeout: 20_000 }, () => {
  it.each([
    ['on (nothing stored)', null, 'true', 'false', '1'],
    ['off ("1" stored)', '1', 'false', 'true', null],
  ])('the switch shows checks %s and a click turns them round', async (_name, stored, shownBefore, shownAfter, storedAfter) => {
    if (stored !== null) window.localStorage.setItem('orvik-auto-update-disabled', stored);
    await renderPage();
    const toggle = screen.getByRole('switch', { name: 'Auto-update' });
    expect(toggle).toHaveAttribute('aria-checked', shownBefore);
    fireEvent.click(toggle);
    expect(toggle).toHaveAttribute('aria-checked', shownAfter);
    expect(window.localStorage.getItem('orvik-auto-update-disabled')).toBe(storedAfter);
  });
});
