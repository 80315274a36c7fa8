// The frame as a plain web page served by the stand-in: the banner follows
// the server going away and coming back, every route opens from the side
// bar, an unknown path shows nothing, and a narrow window gets a floating
// side bar.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startupPageSeen, type PageOptions } from './support/browser';
import { backendBannerShown as bannerShown, eventually, triggerHealthCheck, watchPageErrors } from './support/page-watch';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';

describe('the frame as a plain web page', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function webPage(options: PageOptions = {}, items = startupPageSeen): Promise<Page> {
    const context = await freshContext({ storage: { origin: live.standin.baseUrl, items }, ...options });
    return context.newPage();
  }

  it('shows the banner when the server stops and clears it when the server is back', async () => {
    const page = await webPage();
    await page.goto(`${live.standin.baseUrl}/`);
    await page.getByRole('navigation').waitFor();
    expect(await bannerShown(page)).toBe(false);

    await live.standin.stop();
    await eventually(() => triggerHealthCheck(page), () => bannerShown(page));
    await page.getByRole('button', { name: 'Copy command' }).waitFor();

    await live.standin.restart();
    await eventually(() => triggerHealthCheck(page), async () => !(await bannerShown(page)));
  });

  it('takes typing in the first frame that shows the chat input, and fills both side columns after it', async () => {
    const context = await freshContext({ storage: { origin: live.standin.baseUrl, items: startupPageSeen } });
    // Looked at from inside the page, in the frame callback where the input first shows enabled.
    await context.addInitScript(() => {
      const frame = () => {
        const input = document.querySelector('textarea');
        if (!input || input.disabled) return void requestAnimationFrame(frame);
        input.focus();
        Object.assign(window, {
          firstInputFrame: {
            focused: document.activeElement === input,
            panel: document.querySelector('[data-testid="system-panel"]') !== null,
            sidebar: document.querySelector('[data-testid="sidebar"]') !== null,
          },
        });
      };
      requestAnimationFrame(frame);
    });
    const page = await context.newPage();
    const problems = watchPageErrors(page);
    await page.goto(`${live.standin.baseUrl}/`);
    await page.waitForFunction(() => 'firstInputFrame' in window);
    // The columns hold their places from that frame on, so the input does not move.
    expect(await page.evaluate(() => (window as unknown as { firstInputFrame: unknown }).firstInputFrame)).toEqual({
      focused: true,
      panel: true,
      sidebar: true,
    });
    await page.keyboard.type('typed at once');

    await page.getByRole('navigation').getByRole('button', { name: 'Settings' }).waitFor();
    await page.getByRole('button', { name: 'New chat', exact: true }).waitFor();
    await page.getByTestId('system-panel').getByText('Cost Comparison').waitFor();
    await page.getByTestId('system-panel').getByRole('button', { name: 'Close panel' }).waitFor();
    expect(await page.locator('textarea').inputValue()).toBe('typed at once');
    expect(await page.evaluate(() => document.activeElement?.tagName)).toBe('TEXTAREA');
    expect(problems.errors).toEqual([]);
  });

  it('counts a server whose /health fails but whose connectors answer as reachable', async () => {
    await live.standin.scriptRoute({ method: 'GET', path: '/health', status: 503, body: '{"detail":"down"}' });
    try {
      const page = await webPage();
      await page.goto(`${live.standin.baseUrl}/`);
      await page.getByRole('navigation').waitFor();
      await triggerHealthCheck(page);
      await page.waitForTimeout(500);
      expect(await bannerShown(page)).toBe(false);
    } finally {
      await live.standin.resetRoutes();
    }
  });

  it('offers the chat from the install guide once the server answers, and remembers it', async () => {
    const page = await webPage({}, {});
    await page.goto(`${live.standin.baseUrl}/`);
    await page.getByRole('heading', { name: 'Kavelund', exact: true }).waitFor();
    await page.getByRole('button', { name: 'Start Chatting' }).click();
    await page.waitForFunction(() => localStorage.getItem('Kavelund-startup-page-seen') === '1');
    await page.reload();
    await page.getByRole('navigation').waitFor();
    await page.waitForTimeout(300);
    expect(await page.getByRole('heading', { name: 'Kavelund', exact: true }).count()).toBe(0);
  });

  it('opens every route from the side bar and marks the open one', async () => {
    const page = await webPage();
    const problems = watchPageErrors(page);
    await page.goto(`${live.standin.baseUrl}/`);
    const nav = page.getByRole('navigation');
    const routes: Array<[string, string, string]> = [
      ['Dashboard', '/dashboard', 'System Overview'],
      ['Data Sources', '/data-sources', 'Data Sources, Channels & Memory'],
      ['Agents', '/agents', 'Agent Statuses'],
      ['Logs', '/logs', 'Logs'],
      ['Settings', '/settings', 'Settings'],
      ['Get Started', '/get-started', 'Kavelund'],
    ];
    for (const [label, path, heading] of routes) {
      await nav.getByRole('button', { name: label }).click();
      await page.waitForURL((url) => url.pathname === path);
      await page.getByRole('heading', { name: heading, exact: true }).waitFor();
      await nav.locator('[aria-current="page"]', { hasText: label }).waitFor();
      expect(await nav.locator('[aria-current="page"]').count()).toBe(1);
    }
    await nav.getByRole('button', { name: 'Chat' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    await nav.locator('[aria-current="page"]', { hasText: 'Chat' }).waitFor();
    expect(await nav.locator('[aria-current="page"]').count()).toBe(1);
    expect(problems.errors).toEqual([]);
  });

  it('shows neither frame nor page at a path that no route names', async () => {
    const page = await webPage();
    await page.goto(`${live.standin.baseUrl}/no-such-page`);
    await page.waitForFunction(() => document.readyState === 'complete');
    await page.waitForTimeout(300);
    expect(await page.getByRole('navigation').count()).toBe(0);
    expect(await page.getByTestId('sidebar').count()).toBe(0);
    expect(await page.locator('main').count()).toBe(0);
  });

  it('floats the side bar over a narrow window and closes it from the dimmed page', async () => {
    const page = await webPage({ viewport: { width: 600, height: 800 } });
    await page.goto(`${live.standin.baseUrl}/`);
    const sidebar = page.getByTestId('sidebar');
    await sidebar.waitFor();
    expect(await sidebar.evaluate((el) => getComputedStyle(el).position)).toBe('fixed');
    const dim = page.getByTestId('sidebar-dim');
    expect(await dim.isVisible()).toBe(true);

    await dim.click({ position: { x: 580, y: 400 } });
    await page.getByRole('button', { name: 'Open sidebar' }).waitFor();
    expect(await sidebar.getAttribute('data-open')).toBe('false');
    expect(await dim.count()).toBe(0);

    await page.getByRole('button', { name: 'Open sidebar' }).click();
    await page.getByTestId('sidebar-dim').waitFor();
  });

  it('keeps the side bar in the row of a wide window, with no dimming layer', async () => {
    const page = await webPage();
    await page.goto(`${live.standin.baseUrl}/`);
    const sidebar = page.getByTestId('sidebar');
    await sidebar.waitFor();
    expect(await sidebar.evaluate((el) => getComputedStyle(el).position)).toBe('relative');
    expect(await page.getByTestId('sidebar-dim').isVisible()).toBe(false);
  });

  it('answers Ctrl+K, Ctrl+N and ignores Ctrl+Shift+K', async () => {
    const page = await webPage();
    await page.goto(`${live.standin.baseUrl}/logs`);
    await page.getByRole('navigation').waitFor();
    const palette = page.getByRole('dialog', { name: 'Model palette' });

    await page.keyboard.press('Control+k');
    await palette.waitFor();
    await page.keyboard.press('Control+k');
    await palette.waitFor({ state: 'detached' });
    await page.keyboard.press('Control+Shift+K');
    await page.waitForTimeout(200);
    expect(await palette.count()).toBe(0);

    expect(await page.getByText('No conversations yet').isVisible()).toBe(true);
    await page.keyboard.press('Control+n');
    await page.getByTestId('conversation-list').getByText('New chat', { exact: true }).waitFor();
    expect(await page.getByText('No conversations yet').count()).toBe(0);
    // A new chat is created where the user is; the page does not change.
    expect(new URL(page.url()).pathname).toBe('/logs');
  });
});
