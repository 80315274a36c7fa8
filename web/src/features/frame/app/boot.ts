// Work done once when the page's script loads, before the first render.
import { openWithShell } from '../../../lib/plugins';

const SETTINGS_KEY = 'Kavelund-settings';

/** Sets the theme class from the stored settings so the first frame already has the right colours. */
export function applyStoredTheme(): void {
  try {
    const stored = localStorage.getItem(SETTINGS_KEY);
    const theme: unknown = stored ? (JSON.parse(stored) as { theme?: unknown })?.theme : undefined;
    const root = document.documentElement;
    if (theme === 'dark') {
      root.classList.add('dark');
      root.classList.remove('light');
    } else if (theme === 'light') {
      root.classList.add('light');
      root.classList.remove('dark');
    }
  } catch {
    // Unreadable settings leave the system's colour scheme in charge.
  }
}

function isLoopbackHost(hostname: string): boolean {
  return hostname === 'localhost' || hostname === '127.0.0.1';
}

/**
 * Outside http(s) links open in the system's browser instead of replacing the
 * interface; where there is no shell (a plain web page) they open in a new tab.
 * Links to this machine's server are followed in place. Returns the uninstaller.
 */
export function installExternalLinkHandler(open: (url: string) => Promise<void> = openWithShell): () => void {
  const onClick = (event: MouseEvent) => {
    const target = event.target;
    if (!(target instanceof Element)) return;
    const href = target.closest('a')?.getAttribute('href');
    if (!href || !(href.startsWith('http://') || href.startsWith('https://'))) return;
    let url: URL;
    try {
      url = new URL(href);
    } catch (error) {
      console.error('Failed to parse URL:', error);
      return;
    }
    if (isLoopbackHost(url.hostname)) return;
    event.preventDefault();
    event.stopPropagation();
    open(url.href).catch((error: unknown) => {
      console.error('Failed to open URL:', error);
      // noopener: the outside page must not be able to steer this window.
      window.open(url.href, '_blank', 'noopener,noreferrer');
    });
  };
  document.addEventListener('click', onClick, true);
  return () => document.removeEventListener('click', onClick, true);
}
