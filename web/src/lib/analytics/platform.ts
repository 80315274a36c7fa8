import { isDesktopShell } from '../api';

const DESKTOP_TAG_PREFIX = 'kavelund-desktop';

/** "web" in a plain browser; inside the desktop window, the operating system from the user agent. */
export function detectPlatform(): string {
  if (!isDesktopShell()) return 'web';
  const agent = navigator.userAgent.toLowerCase();
  if (agent.includes('mac')) return `${DESKTOP_TAG_PREFIX}-macos`;
  if (agent.includes('windows')) return `${DESKTOP_TAG_PREFIX}-windows`;
  return `${DESKTOP_TAG_PREFIX}-linux`;
}
