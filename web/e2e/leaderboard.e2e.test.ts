// The savings leaderboard: the first-start dialog, joining, and the upload the
// stand-in receives; inside the desktop window the policy refuses outside
// hosts and the leaderboard and analytics fail without a word.
import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { startupPageSeen } from './support/browser';
import { enforceDesktopPolicy, recordRefusals } from './support/desktop-policy';
import { installFakeBridge } from './support/fake-bridge';
import { eventually, watchPageErrors } from './support/page-watch';
import type { JournalEntry, Standin } from './support/standin';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';

const UPSERT_PATH = '/rest/v1/savings_entries';

/** The build's leaderboard address is a deployment value: point it at the stand-in's route. */
async function leaderboardAtStandin(context: BrowserContext, standin: Standin): Promise<void> {
  const outside = (url: URL) => url.pathname.endsWith(UPSERT_PATH) && url.origin !== standin.baseUrl;
  await context.route(outside, async (route) => {
    const url = new URL(route.request().url());
    const response = await route.fetch({ url: `${standin.baseUrl}${UPSERT_PATH}${url.search}` });
    await route.fulfill({ response, headers: { ...response.headers(), 'access-control-allow-origin': '*' } });
  });
}

async function upserts(standin: Standin): Promise<JournalEntry[]> {
  return (await standin.journal()).filter((e) => e.method === 'POST' && e.path === UPSERT_PATH);
}

async function waitForUpsert(standin: Standin, check: (body: Record<string, unknown>) => boolean): Promise<JournalEntry> {
  let found: JournalEntry | undefined;
  await eventually(
    async () => {},
    async () => {
      found = (await upserts(standin)).find((e) => check(JSON.parse(e.body) as Record<string, unknown>));
      return found !== undefined;
    },
  );
  return found as JournalEntry;
}

describe('the savings leaderboard in a plain browser', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function firstStart(): Promise<Page> {
    const context = await freshContext({
      firstStartPrompt: true,
      storage: { origin: live.standin.baseUrl, items: startupPageSeen },
    });
    await leaderboardAtStandin(context, live.standin);
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/`);
    return page;
  }

  it('asks once on the first start, checks the answer and, once joined, uploads the savings', async () => {
    await live.standin.clearJournal();
    const page = await firstStart();
    const errors = watchPageErrors(page);
    const dialog = page.getByRole('dialog', { name: 'Share Your Savings' });
    await dialog.waitFor();
    const name = dialog.getByPlaceholder('Choose a name for the leaderboard');
    expect(await name.evaluate((el) => el === document.activeElement)).toBe(true);

    await dialog.getByRole('button', { name: 'Join Leaderboard' }).click();
    await dialog.getByText('Please enter a display name').waitFor();
    await name.fill('A');
    await dialog.getByRole('textbox', { name: /Email/ }).fill('nope');
    await name.press('Enter');
    await dialog.getByText('Name must be 2-30 characters').waitFor();
    await name.fill('Ada Lovelace');
    expect(await dialog.getByRole('alert').count()).toBe(0);
    await dialog.getByRole('textbox', { name: /Email/ }).fill('ada@example.org');
    await dialog.getByRole('textbox', { name: /Email/ }).press('Enter');
    await dialog.getByText("You're on the leaderboard!").waitFor();

    const anonId = await page.evaluate(() => localStorage.getItem('Kavelund-anon-id'));
    expect(anonId).toMatch(/^[0-9a-f-]{36}$/);
    const upload = await waitForUpsert(live.standin, (body) => body.display_name === 'Ada Lovelace');
    expect(upload.query).toBe('on_conflict=anon_id');
    expect(upload.headers['prefer']).toBe('resolution=merge-duplicates');
    expect(upload.headers['authorization']).toBe(`Bearer ${upload.headers['apikey']}`);
    expect(Object.keys(JSON.parse(upload.body) as object)).toEqual([
      'anon_id', 'display_name', 'email', 'total_calls', 'total_tokens',
      'dollar_savings', 'energy_wh_saved', 'flops_saved', 'token_counting_version',
    ]);
    expect(JSON.parse(upload.body)).toMatchObject({ anon_id: anonId, email: 'ada@example.org' });
    const rows = (await (await fetch(`${live.standin.baseUrl}${UPSERT_PATH}`)).json()) as Array<{ anon_id: string }>;
    expect(rows.map((r) => r.anon_id)).toContain(anonId);

    await dialog.getByRole('button', { name: 'Done' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.reload();
    await page.getByTestId('system-panel').waitFor();
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect(errors.errors).toEqual([]);
  });

  it('reopens from the system panel, and a new address is uploaded at once', async () => {
    const page = await firstStart();
    const dialog = page.getByRole('dialog', { name: 'Share Your Savings' });
    await dialog.getByPlaceholder('Choose a name for the leaderboard').fill('Grace');
    await dialog.getByRole('textbox', { name: /Email/ }).fill('grace@example.org');
    await dialog.getByRole('button', { name: 'Join Leaderboard' }).click();
    await waitForUpsert(live.standin, (body) => body.email === 'grace@example.org');

    // Leaving, then joining again with another address.
    await dialog.getByRole('button', { name: 'Opt Out' }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-optin'))).toBe('false');
    await page.getByTestId('system-panel').getByRole('button', { name: /Share Your Savings/ }).click();
    await dialog.getByPlaceholder('Choose a name for the leaderboard').fill('Grace');
    await dialog.getByRole('textbox', { name: /Email/ }).fill('hopper@example.org');
    await dialog.getByRole('button', { name: 'Join Leaderboard' }).click();
    await waitForUpsert(live.standin, (body) => body.email === 'hopper@example.org');
    await dialog.getByRole('button', { name: 'Done' }).click();
    await page.getByTestId('system-panel').getByRole('button', { name: /Sharing Savings/ }).click();
    await dialog.getByText("You're on the leaderboard!").waitFor();
  });
});

describe('the leaderboard and analytics inside the desktop window', () => {
  // The page is served again with the policy added; Chromium then no longer
  // knows it came from the loopback and would refuse its loopback requests.
  const live = useStandinAndBrowser({ STANDIN_ANALYTICS_ENABLED: '1' }, [
    '--disable-features=LocalNetworkAccessChecks,PrivateNetworkAccessChecks',
  ]);
  const freshContext = useContextPerTest(live);

  it('are refused by the window policy for outside hosts and fail without a word', async () => {
    await live.standin.scriptRoute({
      method: 'GET',
      path: '/v1/analytics/identity',
      status: 200,
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        enabled: true,
        key: 'phc_outside',
        anon_id: 'anon-desktop',
        host: 'https://analytics.placeholder.invalid',
      }),
    });
    await live.standin.clearJournal();
    const pageOrigin = `http://localhost:${live.standin.port}`;
    const context = await freshContext({
      // The analytics client ignores headless browsers; the desktop window is none.
      userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Safari/537.36',
      storage: {
        origin: pageOrigin,
        items: {
          ...startupPageSeen,
          'Kavelund-optin': 'true',
          'Kavelund-display-name': 'Desk',
          'Kavelund-email': 'desk@example.org',
          'Kavelund-anon-id': '00000000-0000-4000-8000-000000000001',
        },
      },
    });
    // Nor does the analytics client send from a browser under automation.
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'webdriver', { get: () => false });
      Object.defineProperty(Navigator.prototype, 'userAgentData', { get: () => undefined });
    });
    await installFakeBridge(context, { apiBase: live.standin.baseUrl });
    await enforceDesktopPolicy(context);
    await recordRefusals(context);
    const page = await context.newPage();
    const errors = watchPageErrors(page);
    const ownConsoleErrors: string[] = [];
    page.on('console', (message) => {
      if (message.type() === 'error' && !message.text().includes('Content Security Policy')) {
        ownConsoleErrors.push(message.text());
      }
    });
    await page.goto(`${pageOrigin}/`);
    await page.getByTestId('system-panel').waitFor();

    // Once the analytics client has started, a conversation from the overlay
    // makes the page report a feature use to the analytics host.
    await page.waitForFunction(() => Object.keys(localStorage).some((key) => key.startsWith('ph_')));
    await page.evaluate((conversation) => {
      const bridge = (window as unknown as { __fakeBridge: { setAnswer(n: string, v: unknown): void } }).__fakeBridge;
      bridge.setAnswer('get_overlay_conversation', conversation);
    }, JSON.stringify({ id: 'overlay-1', title: 'Overlay', messages: [{ id: 'm1', role: 'user', content: 'hi', timestamp: 1 }] }));

    const refused = () => page.evaluate(() => (window as unknown as { __refused: string[] }).__refused);
    await eventually(
      async () => {},
      async () => {
        const hosts = (await refused()).map((uri) => (uri.startsWith('http') ? new URL(uri).host : uri));
        return hosts.includes('placeholder.invalid') && hosts.includes('analytics.placeholder.invalid');
      },
    );
    const journal = await live.standin.journal();
    expect(journal.some((e) => e.path === '/v1/analytics/identity')).toBe(true);
    expect(journal.some((e) => e.path === '/v1/savings')).toBe(true);
    expect(errors.errors).toEqual([]);
    expect(ownConsoleErrors).toEqual([]);
    expect(await page.locator('[data-sonner-toast]').count()).toBe(0);
  });
});
