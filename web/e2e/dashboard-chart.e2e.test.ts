// The power chart's time labels stay whole inside the chart, whatever the
// number of samples puts a label under the last point, in both themes.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { settingsItem, startupPageSeen } from './support/browser';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';

const SCREENSHOTS = process.env.KAV_SCREENSHOT_DIR;
const START = Date.parse('2026-03-01T12:58:00Z');

/** Samples 5 s apart; the last ones read "12:59:…PM", the widest times of day. */
function energyAnswer(count: number): string {
  const samples = Array.from({ length: count }, (_, i) => ({
    timestamp: START + (60 - (count - 1 - i) * 5) * 1000,
    power_w: 20 + (i % 4) * 3.5,
  }));
  return JSON.stringify({ avg_power_w: 24.2, total_energy_j: 5120, energy_per_token_j: 0.41, samples });
}

describe("the power chart's time labels", () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function dashboardWith(samples: number, theme: string): Promise<Page> {
    await live.standin.scriptRoute({
      method: 'GET',
      path: '/v1/telemetry/energy',
      status: 200,
      headers: { 'Content-Type': 'application/json' },
      body: energyAnswer(samples),
    });
    const context = await freshContext({
      timezoneId: 'UTC',
      storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, ...settingsItem({ theme }) } },
    });
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/dashboard`);
    await page.locator('[data-testid="power-chart"] path.recharts-line-curve').waitFor();
    return page;
  }

  it.each([
    [2, 'light'],
    [5, 'dark'],
    [13, 'light'],
    [13, 'dark'],
  ])('with %i samples in the %s theme, every time label lies inside the chart', async (samples, theme) => {
    try {
      const page = await dashboardWith(samples, theme);
      const chart = page.getByTestId('power-chart');
      const labels = chart.locator('.recharts-xAxis-tick-labels text');
      await labels.last().waitFor();
      const box = (await chart.locator('svg.recharts-surface').boundingBox())!;
      const shown = await labels.evaluateAll((nodes) =>
        nodes.map((node) => {
          const rect = node.getBoundingClientRect();
          return { text: node.textContent ?? '', left: rect.left, right: rect.right };
        }),
      );
      expect(shown.at(-1)?.text).toMatch(/^12:59:00\sPM$/);
      for (const label of shown) {
        expect(label.left, label.text).toBeGreaterThanOrEqual(box.x);
        expect(label.right, label.text).toBeLessThanOrEqual(box.x + box.width);
      }
      if (SCREENSHOTS) await page.getByTestId('energy-monitor').screenshot({ path: `${SCREENSHOTS}/power-chart-${samples}-${theme}.png` });
    } finally {
      await live.standin.resetRoutes();
    }
  });
});
