// The agents page reads the server's agent status at the fixed local address;
// here that address is pointed at the stand-in.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startupPageSeen } from './support/browser';
import { watchPageErrors } from './support/page-watch';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';

const STATUS_PATH = '/v1/agents/status';

describe('the agents page', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function agentsPage(): Promise<Page> {
    const context = await freshContext({ storage: { origin: live.standin.baseUrl, items: startupPageSeen } });
    await context.route(`http://localhost:8000${STATUS_PATH}`, async (route) => {
      const response = await route.fetch({ url: `${live.standin.baseUrl}${STATUS_PATH}` });
      await route.fulfill({ response, headers: { ...response.headers(), 'access-control-allow-origin': '*' } });
    });
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/agents`);
    return page;
  }

  const cardTitles = (page: Page) => page.locator('.specialist-card h3').allTextContents();

  it("shows the stand-in's coordinator and specialists, and Refresh reads the status again", async () => {
    await live.standin.resetRoutes();
    await live.standin.clearJournal();
    const page = await agentsPage();
    const errors = watchPageErrors(page);
    await page.getByRole('heading', { name: 'Agent Statuses' }).waitFor();
    const coordinator = page.locator('.quor-card');
    expect(await coordinator.locator('h2').textContent()).toBe('Quor');
    expect(await coordinator.locator('.skill-tag').allTextContents()).toEqual([
      'Task routing',
      'Result synthesis',
      'Context memory',
    ]);
    await page.getByRole('heading', { name: 'Specialist Agents' }).waitFor();
    expect(await cardTitles(page)).toEqual(['Researcher', 'Coder', 'Writer']);
    // The third card is alone in its row and spans both columns.
    const [first, third] = await Promise.all([
      page.locator('.specialist-card').nth(0).boundingBox(),
      page.locator('.specialist-card').nth(2).boundingBox(),
    ]);
    expect(third!.width).toBeGreaterThan(first!.width);

    await live.standin.scriptRoute({
      method: 'GET',
      path: STATUS_PATH,
      status: 200,
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        agents: {
          Coordinator: { skills: ['hidden'] },
          planner: { name: 'Planner', subtitle: 'Plans', extra: { depth: 3 } },
          critic: { name: 'Critic', subtitle: 'Checks', skills: 'not a list' },
        },
      }),
    });
    await page.getByRole('button', { name: 'Refresh' }).click();
    await page.getByText('Planner').waitFor();
    expect(await cardTitles(page)).toEqual(['Planner', 'Critic']);
    expect(await page.locator('.quor-card').count()).toBe(0);
    expect(await page.getByText('hidden').count()).toBe(0);

    // A failed refresh keeps what is shown.
    await live.standin.scriptRoute({ method: 'GET', path: STATUS_PATH, status: 500, body: 'down' });
    const failed = page.waitForEvent('console', (m) => m.text().startsWith('Failed to load agents:'));
    await page.getByRole('button', { name: 'Refresh' }).click();
    await failed;
    expect(await cardTitles(page)).toEqual(['Planner', 'Critic']);

    const requests = (await live.standin.journal()).filter((e) => e.path === STATUS_PATH);
    expect(requests.length).toBeGreaterThanOrEqual(3);
    expect(requests.every((e) => e.headers['authorization'] === undefined)).toBe(true);
    expect(errors.errors).toEqual([]);
    await live.standin.resetRoutes();
  });
});
