// One headless Chromium per test file, launched the way this machine allows:
// the system browser, no sandbox, and no background traffic off the loopback.
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from './chromium.mjs';

export { CHROMIUM_FLAGS, CHROMIUM_PATH };

export interface LaunchOptions {
  /** Pages show their scroll bars, which a headless launch hides, for tests that press on them. */
  scrollBars?: boolean;
}

/** Playwright gives every launch a new, empty profile folder and removes it on close. */
export async function launchBrowser(extraArgs: string[] = [], options: LaunchOptions = {}): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM_PATH,
    headless: true,
    args: [...CHROMIUM_FLAGS, ...extraArgs],
    ...(options.scrollBars ? { ignoreDefaultArgs: ['--hide-scrollbars'] } : {}),
    timeout: 30_000,
  });
}

export interface PageOptions extends BrowserContextOptions {
  /** localStorage items to seed for the given origin before any page script runs. */
  storage?: { origin: string; items: Record<string, string> };
  /** Service workers are blocked unless a test is about the worker itself. */
  allowServiceWorkers?: boolean;
  /**
   * The leaderboard dialog opens by itself on a first start and would cover
   * the page; it counts as seen unless a test is about that first start.
   */
  firstStartPrompt?: boolean;
}

export async function newContext(browser: Browser, options: PageOptions = {}): Promise<BrowserContext> {
  const { storage, allowServiceWorkers, firstStartPrompt, ...contextOptions } = options;
  const context = await browser.newContext({
    serviceWorkers: allowServiceWorkers ? 'allow' : 'block',
    viewport: { width: 1280, height: 800 },
    ...contextOptions,
    ...(storage
      ? {
          storageState: {
            cookies: [],
            origins: [
              {
                origin: storage.origin,
                localStorage: Object.entries(storage.items).map(([name, value]) => ({ name, value })),
              },
            ],
          },
        }
      : {}),
  });
  context.setDefaultTimeout(15_000);
  if (!firstStartPrompt) {
    await context.addInitScript(() => {
      try {
        if (localStorage.getItem('Kavelund-optin-seen') === null) localStorage.setItem('Kavelund-optin-seen', 'true');
      } catch {
        // A page without storage shows the dialog; tests of such pages say so.
      }
    });
  }
  return context;
}

/**
 * Closes a test's context. Routes still answering a request (a poll that
 * fired as the test ended) are dropped first, so their fetch does not fail
 * after the context is gone.
 */
export async function closeContext(context: BrowserContext | undefined): Promise<void> {
  if (!context) return;
  await context.unrouteAll({ behavior: 'ignoreErrors' });
  await context.close();
}

export async function newPage(browser: Browser, options: PageOptions = {}): Promise<Page> {
  const context = await newContext(browser, options);
  return context.newPage();
}

/** Storage items that skip the welcome page so the index shows the chat. */
export const startupPageSeen: Record<string, string> = { 'Kavelund-startup-page-seen': '1' };

export function settingsItem(settings: Record<string, unknown>): Record<string, string> {
  return { 'Kavelund-settings': JSON.stringify(settings) };
}
