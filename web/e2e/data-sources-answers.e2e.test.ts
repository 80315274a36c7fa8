// The data sources tab against the stand-in when its answers go wrong: a list
// with a malformed entry, a failed first load, lists answered with something
// other than JSON, an upload answered "OK", and a sign-in that never completes
// while the user turns to another source.
import { afterEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Locator, Page } from 'playwright-core';
import { newContext, settingsItem, startupPageSeen } from './support/browser';
import { lowContrastTexts, MINIMUM_CONTRAST } from './support/contrast';
import { useStandinAndBrowser } from './support/suite';

const SCREENSHOTS = process.env.KAV_SCREENSHOT_DIR;
const json = { 'Content-Type': 'application/json' };

describe('data sources tab: odd answers against the stand-in', () => {
  // The sign-in page never marks the connector connected within a test.
  const live = useStandinAndBrowser({ STANDIN_OAUTH_COMPLETE_MS: '600000' });
  let context: BrowserContext | undefined;
  afterEach(async () => {
    await context?.close();
    context = undefined;
    await live.standin.resetRoutes();
  });

  async function openPage(theme: 'light' | 'dark' = 'light'): Promise<Page> {
    context = await newContext(live.browser, {
      colorScheme: theme,
      storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, ...settingsItem({ theme }) } },
    });
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/data-sources`);
    return page;
  }
  /** The window as it stands, with `focus` scrolled into view (the page scrolls inside the frame). */
  const shoot = async (page: Page, name: string, focus?: Locator) => {
    if (!SCREENSHOTS) return;
    await focus?.scrollIntoViewIfNeeded();
    await page.screenshot({ path: `${SCREENSHOTS}/${name}.png` });
  };

  it('a list with a null entry shows the sources around it', async () => {
    await live.standin.scriptRoute({
      method: 'GET',
      path: '/v1/connectors',
      status: 200,
      headers: json,
      body: JSON.stringify({ connectors: [null, { connector_id: 'slack', connected: true, chunks: 12 }, { connector_id: 'linear', connected: false }] }),
    });
    const page = await openPage();
    await page.getByTestId('connected-slack').waitFor();
    expect(await page.getByTestId('available-linear').innerText()).toContain('linear');
    await page.getByTestId('available-upload').waitFor();
    expect(await page.getByText('Loading sources…').count()).toBe(0);
  });

  it.each(['light', 'dark'] as const)('a failed first load says so and loads on Try again (%s theme)', async (theme) => {
    await live.standin.scriptRoute({ method: 'GET', path: '/v1/connectors', status: 500, headers: json, body: '{"detail":"boom"}' });
    const page = await openPage(theme);
    const alert = page.getByRole('alert');
    await alert.waitFor();
    expect(await alert.innerText()).toBe('Could not load the sources: Failed to list connectors: 500');
    await shoot(page, `sources-load-failed-${theme}`);
    await live.standin.resetRoutes();
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.getByTestId('connected-apple_notes').waitFor();
    expect(await page.getByRole('alert').count()).toBe(0);
  });

  // As a proxy or another web server on the address would answer.
  const notJson = {
    html: { 'Content-Type': 'text/html; charset=utf-8', body: '<!doctype html><html><body>It works!</body></html>' },
    ok: { 'Content-Type': 'text/plain', body: 'OK' },
  };
  it.each([
    ['sources', 'light', '/v1/connectors', notJson.html, 'Could not load the sources: Failed to list connectors'],
    ['sources', 'dark', '/v1/connectors', notJson.ok, 'Could not load the sources: Failed to list connectors'],
    ['messaging', 'light', '/v1/managed-agents', notJson.ok, 'Could not set up your assistant: Failed to fetch agents'],
    ['messaging', 'dark', '/v1/managed-agents', notJson.html, 'Could not set up your assistant: Failed to fetch agents'],
  ] as const)('the %s tab says in plain words that a list answered 200 with no JSON could not be read (%s theme)', async (tab, theme, path, answer, failure) => {
    await live.standin.scriptRoute({ method: 'GET', path, status: 200, headers: { 'Content-Type': answer['Content-Type'] }, body: answer.body });
    const page = await openPage(theme);
    if (tab === 'messaging') await page.getByRole('tab', { name: 'Messaging Channels' }).click();
    const alert = page.getByRole('alert');
    await alert.waitFor();
    expect(await alert.innerText()).toBe(`${failure}: the server's answer could not be read (HTTP 200)`);
    expect(await page.locator('body').innerText()).not.toMatch(/JSON|Unexpected token|doctype/);
    await shoot(page, `${tab}-list-not-json-${theme}`, alert);
  });

  it('an upload answered 200 "OK" fails in plain words', async () => {
    await live.standin.scriptRoute({ method: 'POST', path: '/v1/connectors/upload/ingest', status: 200, headers: { 'Content-Type': 'text/plain' }, body: 'OK' });
    const page = await openPage();
    await page.getByTestId('available-upload').getByRole('button', { name: /Upload \/ Paste/ }).click();
    await page.getByPlaceholder('Paste your text here...').fill('The meeting moved to Friday.');
    await page.getByRole('button', { name: 'Add to Knowledge Base' }).click();
    await page.getByText("Upload failed: the server's answer could not be read").waitFor();
    expect(await page.locator('body').innerText()).not.toMatch(/JSON|Unexpected token/);
  });

  it.each(['light', 'dark'] as const)('a waiting sign-in: other cards say why Connect waits, and Cancel ends the wait (%s theme)', async (theme) => {
    const page = await openPage(theme);
    await page.getByTestId('available-gdrive').getByRole('button', { name: /Google Drive/ }).click();
    await page.getByPlaceholder('Client ID', { exact: true }).fill('client-1');
    await page.getByPlaceholder('Client Secret', { exact: true }).fill('secret-1');
    const signIn = context!.waitForEvent('page');
    await page.getByRole('button', { name: 'Connect', exact: true }).click();
    await signIn;
    const drive = page.getByTestId('available-gdrive');
    await drive.getByText('Opening Google sign-in...').waitFor();
    await shoot(page, `sources-sign-in-waiting-${theme}`, drive.getByTestId('connect-progress'));

    const slack = page.getByTestId('available-slack');
    await slack.getByRole('button', { name: /Slack/ }).click();
    await slack.getByPlaceholder('xoxp-...').fill('xoxp-123');
    expect(await slack.getByRole('button', { name: 'Connect', exact: true }).isDisabled()).toBe(true);
    expect(await slack.getByRole('status').innerText()).toContain('Waiting for Google Drive to connect. One source connects at a time.');
    await shoot(page, `sources-other-card-waits-${theme}`, slack.getByRole('status'));

    await slack.getByRole('button', { name: 'Cancel connecting Google Drive' }).click();
    await expect.poll(() => slack.getByRole('button', { name: 'Connect', exact: true }).isEnabled()).toBe(true);
    expect(await slack.getByRole('status').count()).toBe(0);
    await page.getByTestId('available-gdrive').getByRole('button', { name: /Google Drive/ }).click();
    expect(await drive.getByTestId('connect-progress').count()).toBe(0);
    // Its form came back empty with the card; filled again, it may connect again.
    await drive.getByPlaceholder('Client ID', { exact: true }).fill('client-1');
    await drive.getByPlaceholder('Client Secret', { exact: true }).fill('secret-1');
    expect(await drive.getByRole('button', { name: 'Connect', exact: true }).isEnabled()).toBe(true);
  });

  /** Texts in `card`, scrolled into view, that fall below the contrast every screen keeps. */
  const unreadable = async (page: Page, card: Locator) => {
    await card.scrollIntoViewIfNeeded();
    const id = await card.getAttribute('data-testid');
    return lowContrastTexts(page, MINIMUM_CONTRAST, `[data-testid="${id}"]`);
  };

  it.each(['light', 'dark'] as const)('long descriptions open whole and readable (%s theme)', async (theme) => {
    const page = await openPage(theme);
    await page.getByTestId('available-slack').getByRole('button', { name: /Slack/ }).click();
    await page.getByTestId('available-granola').getByRole('button', { name: /Granola/ }).click();
    await page.getByTestId('available-granola').getByPlaceholder('grn_...').waitFor();
    await shoot(page, `sources-granola-${theme}`, page.getByTestId('available-granola').getByPlaceholder('grn_...'));
    expect(await unreadable(page, page.getByTestId('available-granola'))).toEqual([]);
    await page.getByTestId('available-slack').getByRole('button', { name: /Slack/ }).click();
    await shoot(page, `sources-slack-open-${theme}`, page.getByTestId('available-slack'));
    expect(await unreadable(page, page.getByTestId('available-slack'))).toEqual([]);
  });
});
