// The service worker answers navigations inside the interface with the cached
// start page, but leaves the server's own paths to the network.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { launchBrowser, newContext, startupPageSeen } from './support/browser';
import { Standin } from './support/standin';

describe('the service worker', () => {
  let standin: Standin;
  let browser: Browser;
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    standin = await Standin.start();
    browser = await launchBrowser();
    context = await newContext(browser, {
      allowServiceWorkers: true,
      storage: { origin: standin.baseUrl, items: startupPageSeen },
    });
    page = await context.newPage();
    await page.goto(`${standin.baseUrl}/`);
    // The worker registers after the load event, claims the page and then controls it.
    await page.waitForFunction(() => navigator.serviceWorker?.controller != null, undefined, { timeout: 30_000 });
  });

  afterAll(async () => {
    await browser?.close();
    await standin?.stop();
  });

  it.each([
    ['/settings', true],
    ['/logs', true],
    ['/v1', true],
    ['/get-started?from=test', true],
    ['/dashboard', false],
    ['/health', false],
    ['/healthz', false],
    ['/v1/models', false],
    ['/api/digest', false],
  ])('a navigation to %s is answered by the worker: %s', async (path, fromWorker) => {
    await standin.clearJournal();
    const response = await page.goto(`${standin.baseUrl}${path}`);
    expect(response?.fromServiceWorker()).toBe(fromWorker);
    const reachedServer = (await standin.journal()).some((entry) => entry.path === path.split('?')[0]);
    expect(reachedServer).toBe(!fromWorker);
  });
});
