// The dashboard against the stand-in: the power chart draws once a second
// poll brought a second sample; inside the desktop the telemetry reaches the
// server over HTTP after the program refuses its commands, and the traces
// come from the program's API base; failures read as failures.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startupPageSeen } from './support/browser';
import { bridgeCalls, installFakeBridge } from './support/fake-bridge';
import { eventually, watchPageErrors } from './support/page-watch';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';

const POLL_MS = 5000;
const chartLine = '[data-testid="power-chart"] path.recharts-line-curve';

describe('the dashboard', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function energyReads(): Promise<number> {
    return (await live.standin.journal()).filter((e) => e.path === '/v1/telemetry/energy').length;
  }

  it('shows the tiles after the first poll and draws the power chart after the second', async () => {
    // First in the file: the stand-in's meter has no sample yet.
    const context = await freshContext({ storage: { origin: live.standin.baseUrl, items: startupPageSeen } });
    const page = await context.newPage();
    const problems = watchPageErrors(page);
    // Timers stand still until the test moves them: the second poll comes when the test says.
    const start = Date.now();
    await page.clock.install({ time: start });
    await page.clock.pauseAt(start + 1000);
    await page.goto(`${live.standin.baseUrl}/dashboard`);
    await page.getByRole('heading', { name: 'System Overview' }).waitFor();

    await page.getByTestId('tile-Avg Power').waitFor();
    expect(await energyReads()).toBe(1);
    expect(await page.getByTestId('power-chart').count()).toBe(0);

    await page.clock.runFor(POLL_MS);
    await page.locator(chartLine).waitFor();
    expect(await energyReads()).toBe(2);
    expect(await page.locator(chartLine).getAttribute('d')).toMatch(/^M[\d.]+,[\d.]+/);
    expect(problems.errors).toEqual([]);
  });

  async function desktopDashboard(): Promise<Page> {
    // The page comes from "localhost", the program names 127.0.0.1: requests
    // to the program's address are cross-origin and carry the page's origin.
    const pageOrigin = `http://localhost:${live.standin.port}`;
    const context = await freshContext({ storage: { origin: pageOrigin, items: startupPageSeen } });
    await installFakeBridge(context, { apiBase: live.standin.baseUrl });
    const page = await context.newPage();
    await page.goto(`${pageOrigin}/dashboard`);
    return page;
  }

  it('inside the desktop asks the server when the program refuses the telemetry commands, and reads traces from the API base', async () => {
    await live.standin.clearJournal();
    const page = await desktopDashboard();
    await page.getByTestId('tile-Avg Power').waitFor();
    await page.getByRole('button', { name: /Write a C\+\+ function that parses a date/ }).click();
    await page.getByText('Select a trace to view details').waitFor({ state: 'detached' });

    const commands = (await bridgeCalls(page)).map((c) => c.name);
    expect(commands).toEqual(expect.arrayContaining(['fetch_energy', 'fetch_telemetry']));
    const journal = await live.standin.journal();
    const traces = journal.find((e) => e.path === '/v1/traces');
    expect(traces?.query).toBe('limit=50');
    expect(traces?.headers.origin).toBe(`http://localhost:${live.standin.port}`);
    expect(journal.find((e) => e.path === '/v1/telemetry/stats')?.headers.origin).toBe(`http://localhost:${live.standin.port}`);

    // The agent name travels as one path segment.
    await page.getByRole('tab', { name: 'Traces' }).click();
    await page.getByText('Showing 6 traces').waitFor();
    await page.getByPlaceholder('Enter agent name or ID').fill('team/lead?x');
    await page.getByText('No traces found for this agent').waitFor();
    const paths = (await live.standin.journal()).map((e) => e.path);
    expect(paths).toContain('/v1/agents/storage/traces/team%2Flead%3Fx');
  });

  it('shows failed statistics and traces as failures, not as empty or made-up data', async () => {
    await live.standin.scriptRoute({ method: 'GET', path: '/v1/agents/storage/stats', status: 503, body: '{"detail":"down"}' });
    await live.standin.scriptRoute({ method: 'GET', path: '/v1/traces', status: 500, body: '{"detail":"boom"}' });
    try {
      const page = await desktopDashboard();
      await page.getByText('⚠️ Failed to fetch storage stats').waitFor();
      await page.getByText('Cannot load traces').waitFor();
      expect(await page.getByText('No statistics available').count()).toBe(1);
      expect(await page.getByText('postgresql').count()).toBe(0);
    } finally {
      await live.standin.resetRoutes();
    }
  });
});
