import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyStoredTheme, installExternalLinkHandler } from './boot';

describe('applyStoredTheme', () => {
  beforeEach(() => {
    document.documentElement.className = '';
    localStorage.clear();
  });

  it.each([
    [{ theme: 'dark' }, 'light', 'dark'],
    [{ theme: 'light' }, 'dark', 'light'],
    [{ theme: 'system' }, 'light', 'light'],
    [{}, 'dark', 'dark'],
  ])('settings %o over class "%s" leave "%s"', (settings, before, after) => {
    document.documentElement.className = before;
    localStorage.setItem('Kavelund-settings', JSON.stringify(settings));
    applyStoredTheme();
    expect(document.documentElement.className).toBe(after);
  });

  it.each(['not json', 'null', '42'])('ignores stored text %j', (text) => {
    localStorage.setItem('Kavelund-settings', text);
    expect(() => applyStoredTheme()).not.toThrow();
    expect(document.documentElement.className).toBe('');
  });
});

describe('installExternalLinkHandler', () => {
  let uninstall: () => void = () => {};
  let open: ReturnType<typeof vi.fn<(url: string) => Promise<void>>>;

  beforeEach(() => {
    open = vi.fn<(url: string) => Promise<void>>(() => Promise.resolve());
    uninstall = installExternalLinkHandler(open);
  });

  afterEach(() => {
    uninstall();
    document.body.innerHTML = '';
  });

  /** Clicks a link and tells whether the handler took it over; jsdom never navigates. */
  function click(href: string, inner = false): { defaultPrevented: boolean } {
    const link = document.createElement('a');
    link.setAttribute('href', href);
    const span = document.createElement('span');
    link.append(span);
    document.body.append(link);
    let reachedLink = false;
    link.addEventListener('click', (event) => {
      reachedLink = true;
      event.preventDefault();
    });
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    (inner ? span : link).dispatchEvent(event);
    // A link that is taken over is stopped before the event reaches it.
    return { defaultPrevented: !reachedLink && event.defaultPrevented };
  }

  it.each([
    ['https://example.org/docs', true],
    ['http://example.org', true],
    ['http://localhost:5173/x', false],
    ['http://127.0.0.1:8000/v1/models', false],
    ['/settings', false],
    ['mailto:someone@example.org', false],
    ['javascript:void(0)', false],
  ])('%s is taken over: %s', (href, taken) => {
    const event = click(href);
    expect(event.defaultPrevented).toBe(taken);
    expect(open).toHaveBeenCalledTimes(taken ? 1 : 0);
  });

  it('finds the link above the clicked element', () => {
    click('https://example.org/a', true);
    expect(open).toHaveBeenCalledWith('https://example.org/a');
  });

  it('falls back to a new tab without an opener when the shell cannot open it', async () => {
    open.mockRejectedValueOnce('Command plugin:shell|open needs the desktop window');
    const windowOpen = vi.spyOn(window, 'open').mockReturnValue(null);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    click('https://example.org/b');
    await vi.waitFor(() => expect(windowOpen).toHaveBeenCalledWith('https://example.org/b', '_blank', 'noopener,noreferrer'));
  });

  it('leaves an unparsable address alone', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const event = click('http://exa mple.org:99999/');
    expect(event.defaultPrevented).toBe(false);
    expect(error).toHaveBeenCalledWith('Failed to parse URL:', expect.anything());
  });
});
