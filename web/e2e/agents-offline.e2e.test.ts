// The agents page when the server at its fixed address cannot be read: it
// says so under its heading instead of showing the heading alone, and the
// next good answer takes the message away. The fixed address is answered
// here by the test, so nothing reaches whatever listens on port 8000.
import { describe, expect, it } from 'vitest';
import type { Route } from 'playwright-core';
import { settingsItem, startupPageSeen } from './support/browser';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';
import { lowContrastTexts, MINIMUM_CONTRAST } from './support/contrast';

// Where to keep a picture of each theme for a look by eye, when set.
const SCREENSHOTS = process.env.KAV_SCREENSHOT_DIR;
const STATUS_URL = 'http://localhost:8000/v1/agents/status';
const CORS = { 'access-control-allow-origin': '*' };

type Answer = (route: Route) => Promise<void>;

const unreachable: Answer = (route) => route.abort('connectionrefused');
const status500: Answer = (route) => route.fulfill({ status: 500, headers: CORS, body: 'down' });
const htmlPage: Answer = (route) =>
  route.fulfill({ status: 200, headers: { ...CORS, 'content-type': 'text/html' }, body: '<!doctype html><p>proxy</p>' });
const agents: Answer = (route) =>
  route.fulfill({ status: 200, headers: CORS, json: { agents: { coordinator: { skills: ['Task routing'] } } } });

describe('the agents page without its server', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function agentsPage(first: Answer, theme = 'dark') {
    const context = await freshContext({
      storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, ...settingsItem({ theme }) } },
    });
    let answer = first;
    await context.route(STATUS_URL, (route) => answer(route));
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/agents`);
    await page.getByRole('heading', { name: 'Agent Statuses' }).waitFor();
    return { page, answerWith: (next: Answer) => (answer = next) };
  }

  it.each([
    ['unreachable', unreachable, 'Could not load the agents: no answer from http://localhost:8000'],
    ['answering 500', status500, 'Could not load the agents: it answered HTTP 500'],
    ['answering an HTML page', htmlPage, 'Could not load the agents: its answer is not JSON'],
  ])('says what failed when the server is %s, and Refresh clears it once the server answers', async (_name, failing, text) => {
    const { page, answerWith } = await agentsPage(failing);
    await page.getByRole('alert').getByText(text).waitFor();
    answerWith(agents);
    await page.getByRole('button', { name: 'Refresh' }).click();
    await page.locator('.quor-card').waitFor();
    expect(await page.getByRole('alert').count()).toBe(0);

    // A refresh that fails keeps the cards and says so.
    answerWith(failing);
    await page.getByRole('button', { name: 'Refresh' }).click();
    await page.getByRole('alert').getByText(text).waitFor();
    expect(await page.locator('.quor-card .skill-tag').allTextContents()).toEqual(['Task routing']);
  });

  it.each(['light', 'dark'])('every text reads well offline in the %s theme', async (theme) => {
    const { page } = await agentsPage(unreachable, theme);
    await page.getByRole('alert').waitFor();
    if (SCREENSHOTS) await page.screenshot({ path: `${SCREENSHOTS}/agents-offline-${theme}.png` });
    expect(await lowContrastTexts(page, MINIMUM_CONTRAST)).toEqual([]);
  });
});
