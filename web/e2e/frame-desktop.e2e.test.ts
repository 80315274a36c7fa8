// The frame inside the desktop window, with a fake bridge object standing in
// for the program: the first render waits for the program's API base, the
// banner follows the supervisor's boot state, and the side bar learns the
// models once a cold-started server comes up.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startupPageSeen } from './support/browser';
import { bridgeCalls, installFakeBridge, releaseApiBase, setBootState, type FakeBridgeOptions } from './support/fake-bridge';
import { backendBannerShown as bannerShown, eventually, triggerHealthCheck } from './support/page-watch';
import { Standin } from './support/standin';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';

describe('the frame inside the desktop window', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function desktopPage(bridge: Partial<FakeBridgeOptions> = {}, items = startupPageSeen): Promise<Page> {
    // The page comes from "localhost" while the program names 127.0.0.1, so
    // requests that follow the program's answer are cross-origin and say so.
    const pageOrigin = `http://localhost:${live.standin.port}`;
    const context = await freshContext({ storage: { origin: pageOrigin, items } });
    await installFakeBridge(context, { apiBase: live.standin.baseUrl, ...bridge });
    return context.newPage();
  }

  it('renders nothing until the program answers get_api_base, then asks the program\'s address', async () => {
    const page = await desktopPage({ holdApiBase: true });
    await page.goto(`http://localhost:${live.standin.port}/`);
    await page.waitForFunction(() => document.readyState === 'complete');
    expect((await bridgeCalls(page)).map((c) => c.name)).toEqual(['get_api_base']);
    expect(await page.locator('#root').innerHTML()).toBe('');

    await live.standin.clearJournal();
    await releaseApiBase(page);
    await page.getByRole('navigation').waitFor();
    await eventually(
      async () => {},
      async () => (await live.standin.journal()).some((e) => e.path === '/v1/models'),
    );
    const models = (await live.standin.journal()).find((e) => e.path === '/v1/models');
    expect(models?.headers.origin).toBe(`http://localhost:${live.standin.port}`);
  });

  it('greets the desktop user and opens the chat for good with "Start Chatting"', async () => {
    const page = await desktopPage({}, {});
    await page.goto(`http://localhost:${live.standin.port}/`);
    await page.getByRole('heading', { name: 'Kavelund Desktop' }).waitFor();
    await page.getByRole('button', { name: 'Start Chatting' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-startup-page-seen'))).toBe('1');
    await page.reload();
    await page.getByRole('navigation').waitFor();
    expect(await page.getByRole('heading', { name: 'Kavelund Desktop' }).count()).toBe(0);
  });

  it('shows the banner only when the boot failed or a ready server stops answering', async () => {
    const page = await desktopPage({ bootState: 'starting' });
    await page.goto(`http://localhost:${live.standin.port}/`);
    await page.getByRole('navigation').waitFor();
    await live.standin.stop();

    // Still starting: a failing health check raises no alarm.
    await triggerHealthCheck(page);
    await page.waitForTimeout(500);
    expect(await bannerShown(page)).toBe(false);

    await setBootState(page, 'failed');
    await eventually(() => triggerHealthCheck(page), () => bannerShown(page));

    await setBootState(page, 'ready');
    await eventually(() => triggerHealthCheck(page), () => bannerShown(page));

    await live.standin.restart();
    await eventually(() => triggerHealthCheck(page), async () => !(await bannerShown(page)));
  });

  it('opens the closed side bar from its button while the banner is up', async () => {
    const page = await desktopPage({ bootState: 'failed' });
    await page.goto(`http://localhost:${live.standin.port}/`);
    await page.getByRole('navigation').waitFor();
    await page.getByRole('button', { name: 'Close sidebar' }).click();
    await live.standin.stop();
    try {
      await eventually(() => triggerHealthCheck(page), () => bannerShown(page));
      await page.getByRole('button', { name: 'Open sidebar' }).click({ timeout: 5_000 });
      await page.locator('[data-testid="sidebar"][data-open="true"]').waitFor({ timeout: 5_000 });
    } finally {
      await live.standin.restart();
    }
  });

  it('hides the activity bar while the server is unreachable and brings it back', async () => {
    const page = await desktopPage();
    await page.goto(`http://localhost:${live.standin.port}/`);
    const bar = page.getByTestId('hud-bar');
    await bar.waitFor({ state: 'attached' });
    await live.standin.stop();
    await eventually(() => triggerHealthCheck(page), async () => (await bar.count()) === 0);
    await live.standin.restart();
    await eventually(() => triggerHealthCheck(page), async () => (await bar.count()) === 1);
  });

  it('learns the models when a cold-started server comes up, instead of staying on "Select model"', async () => {
    // The desktop page comes from the program's own assets, so only the API server is cold here.
    const api = await Standin.start();
    await api.stop();
    try {
      const page = await desktopPage({ apiBase: api.baseUrl, bootState: 'starting' });
      await page.goto(`http://localhost:${live.standin.port}/`);
      const label = page.getByTestId('model-label');
      await label.waitFor();
      await triggerHealthCheck(page);
      expect(await label.textContent()).toBe('Select model');

      await api.restart();
      await setBootState(page, 'ready');
      await eventually(
        () => triggerHealthCheck(page),
        async () => (await label.textContent()) !== 'Select model',
      );
      const models = (await (await fetch(`${api.baseUrl}/v1/models`)).json()) as { data: Array<{ id: string }> };
      expect(await label.textContent()).toBe(models.data[0]?.id);
    } finally {
      await api.stop();
    }
  });
});
