// Collects what a page reports on its own, so a test can tell a rendered page
// from one that threw on the way.
import type { Page } from 'playwright-core';

export interface PageProblems {
  errors: string[];
}

export function watchPageErrors(page: Page): PageProblems {
  const problems: PageProblems = { errors: [] };
  page.on('pageerror', (error) => problems.errors.push(error.message));
  return problems;
}

/** Runs the frame's health check now instead of waiting for its 5 s timer. */
export async function triggerHealthCheck(page: Page): Promise<void> {
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
}

/** Whether the frame says the server cannot be reached. */
export function backendBannerShown(page: Page): Promise<boolean> {
  return page.getByText('Cannot connect to backend').isVisible();
}

/**
 * Repeats `trigger` until `check` passes, within a bounded time: generous,
 * since a server cold-starting on a busy machine takes many seconds.
 */
export async function eventually(
  trigger: () => Promise<void>,
  check: () => Promise<boolean>,
  { timeoutMs = 60_000, intervalMs = 250 } = {},
): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    await trigger();
    if (await check()) return;
    if (Date.now() > deadline) throw new Error(`condition not met within ${timeoutMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
}
