// The dashboard when the server refuses or answers oddly: the trace list
// carries the API key like every other request, an HTML page where JSON was
// expected reads as a plain failure, and a failing energy request is told.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { settingsItem, startupPageSeen } from './support/browser';
import { watchPageErrors } from './support/page-watch';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';
import { lowContrastTexts, MINIMUM_CONTRAST } from './support/contrast';

// Where to keep a picture of each state for a look by eye, when set.
const SCREENSHOTS = process.env.KAV_SCREENSHOT_DIR;
const HTML_PAGE = '<!doctype html><html><body><h1>Welcome to nginx!</h1></body></html>';

describe('the dashboard when the server fails', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function dashboard(settings: Record<string, unknown> = {}): Promise<Page> {
    const context = await freshContext({
      storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, ...settingsItem(settings) } },
    });
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/dashboard`);
    await page.getByRole('heading', { name: 'System Overview' }).waitFor();
    return page;
  }

  it('sends the API key with the trace list', async () => {
    await live.standin.clearJournal();
    const page = await dashboard({ apiKey: 'dash-key-4711' });
    await page.getByRole('button', { name: /Write a C\+\+ function that parses a date/ }).waitFor();
    const traces = (await live.standin.journal()).find((e) => e.path === '/v1/traces');
    expect(traces?.headers['authorization']).toBe('Bearer dash-key-4711');
  });

  it.each([
    ['Statistics', '/v1/agents/storage/stats', '⚠️ Failed to fetch storage stats'],
    ['Traces', '/v1/agents/storage/traces/coordinator', '⚠️ Failed to fetch traces'],
    ['Memory', '/v1/memory/agent/coordinator', '⚠️ Failed to fetch memories'],
  ])('shows an HTML page answered for the %s tab as a plain failure', async (tab, path, failure) => {
    await live.standin.scriptRoute({ method: 'GET', path, status: 200, headers: { 'Content-Type': 'text/html' }, body: HTML_PAGE });
    try {
      const page = await dashboard();
      await page.getByRole('tab', { name: tab }).click();
      await page.getByText(failure).waitFor();
      expect(await page.locator('.storage-dashboard').textContent()).not.toMatch(/Unexpected token|JSON/);
    } finally {
      await live.standin.resetRoutes();
    }
  });

  it('tells a failing energy request instead of waiting for the stream for good', async () => {
    await live.standin.scriptRoute({ method: 'GET', path: '/v1/telemetry/energy', status: 500, body: '{"detail":"meter down"}' });
    try {
      const page = await dashboard();
      const card = page.getByTestId('energy-monitor');
      await card.getByText('Cannot load energy telemetry (Failed: 500)').waitFor();
      expect(await card.getByText('awaiting telemetry stream…').count()).toBe(0);
      if (SCREENSHOTS) await card.screenshot({ path: `${SCREENSHOTS}/energy-failed-light.png` });
    } finally {
      await live.standin.resetRoutes();
    }
  });

  it('draws "✅" and "❌" apart in the Compressed column (the set-up installs an emoji font)', async () => {
    const page = await dashboard();
    await page.getByRole('tab', { name: 'Traces' }).click();
    await page.locator('.traces-table td', { hasText: '✅' }).first().waitFor();
    // Each mark alone in the column's font on a plain box of one size, so
    // only the glyph differs: without a font for it both are the same empty box.
    const picture = async (mark: string) => {
      await page.evaluate((text) => {
        const font = getComputedStyle(document.querySelector('.traces-table td')!).fontFamily;
        document.getElementById('mark-probe')?.remove();
        const probe = Object.assign(document.createElement('div'), { id: 'mark-probe', textContent: text });
        Object.assign(probe.style, { position: 'fixed', left: '0', top: '0', width: '40px', height: '30px', font: `20px ${font}`, background: '#fff', color: '#000' });
        document.body.append(probe);
      }, mark);
      return page.locator('#mark-probe').screenshot();
    };
    const yes = await picture('✅');
    const no = await picture('❌');
    expect(yes.equals(no)).toBe(false);
  });

  // The storage panel keeps one dark look in both themes over a gradient,
  // which the contrast reader cannot see behind its text: its tabs are
  // checked to fill in, and pictured for a look by eye.
  it.each(['light', 'dark'])('every text of the energy failure reads well and the storage tabs fill in the %s theme', async (theme) => {
    await live.standin.scriptRoute({ method: 'GET', path: '/v1/telemetry/energy', status: 503, body: 'down' });
    try {
      const page = await dashboard({ theme });
      const errors = watchPageErrors(page);
      const energy = page.getByTestId('energy-monitor');
      const low: Record<string, unknown[]> = {};
      const look = async (name: string, within: string) => {
        const found = await lowContrastTexts(page, MINIMUM_CONTRAST, within);
        if (found.length > 0) low[name] = found;
      };
      await energy.getByText(/Cannot load energy telemetry/).waitFor();
      await look('energy-failed', '[data-testid="energy-monitor"]');
      if (SCREENSHOTS) await energy.screenshot({ path: `${SCREENSHOTS}/energy-failed-${theme}.png` });
      // The server answers, then fails again: the tiles stay, with the failure above them.
      await live.standin.resetRoutes();
      await energy.getByText('Avg Power').waitFor();
      await live.standin.scriptRoute({ method: 'GET', path: '/v1/telemetry/energy', status: 503, body: 'down' });
      await energy.getByText(/showing the last values/).waitFor();
      await look('energy-stale', '[data-testid="energy-monitor"]');
      if (SCREENSHOTS) await energy.screenshot({ path: `${SCREENSHOTS}/energy-stale-${theme}.png` });
      await page.getByRole('tab', { name: 'Traces' }).click();
      await page.getByText(/Showing \d+ traces/).waitFor();
      if (SCREENSHOTS) await page.locator('.storage-dashboard').screenshot({ path: `${SCREENSHOTS}/storage-traces-${theme}.png` });
      await page.getByRole('tab', { name: 'Memory' }).click();
      await page.getByText(/Showing \d+ memories/).waitFor();
      if (SCREENSHOTS) await page.locator('.storage-dashboard').screenshot({ path: `${SCREENSHOTS}/storage-memory-${theme}.png` });
      expect(low).toEqual({});
      expect(errors.errors).toEqual([]);
    } finally {
      await live.standin.resetRoutes();
    }
  });
});
