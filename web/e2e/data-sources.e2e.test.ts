// The data sources page against the stand-in: a connector connected through
// its sign-in page, a file uploaded into the knowledge base, and the Slack
// app manifest copied from the messaging tab.
import { afterEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { newContext, startupPageSeen } from './support/browser';
import { watchPageErrors } from './support/page-watch';
import { useStandinAndBrowser } from './support/suite';

describe('data sources page against the stand-in', () => {
  const live = useStandinAndBrowser({ STANDIN_OAUTH_COMPLETE_MS: '300' });
  let context: BrowserContext | undefined;
  afterEach(async () => {
    await context?.close();
    context = undefined;
  });

  async function openPage(): Promise<Page> {
    context = await newContext(live.browser, {
      storage: { origin: live.standin.baseUrl, items: startupPageSeen },
      permissions: ['clipboard-read', 'clipboard-write'],
    });
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/data-sources`);
    await page.getByText('Available').first().waitFor();
    return page;
  }

  it('connects Google Drive through the sign-in page and shows it connected and syncing', async () => {
    const page = await openPage();
    const problems = watchPageErrors(page);
    await page.getByTestId('available-gdrive').getByRole('button', { name: /Google Drive/ }).click();
    await page.getByPlaceholder('Client ID', { exact: true }).fill('client-1');
    await page.getByPlaceholder('Client Secret', { exact: true }).fill('very-secret-value');
    const signIn = context!.waitForEvent('page');
    await page.getByRole('button', { name: 'Connect', exact: true }).click();
    const popup = await signIn;
    await popup.waitForLoadState();
    expect(new URL(popup.url()).pathname).toBe('/v1/connectors/gdrive/oauth/start');

    const card = page.getByTestId('connected-gdrive');
    await card.waitFor({ timeout: 20_000 });
    await expect.poll(() => card.innerText(), { timeout: 15_000 }).toMatch(/Indexed [\d,]+ files/);
    expect(await page.getByTestId('available-gdrive').count()).toBe(0);

    const journal = await live.standin.journal();
    expect(journal.some((e) => e.method === 'POST' && e.path === '/v1/connectors/gdrive/sync')).toBe(true);
    // The secret travels in the connect body only, never in an address.
    expect(journal.filter((e) => `${e.path}?${e.query ?? ''}`.includes('very-secret-value'))).toEqual([]);
    expect(problems.errors).toEqual([]);
  });

  it('uploads a file and lists the upload source with what it holds', async () => {
    const page = await openPage();
    await page.getByTestId('available-upload').getByRole('button', { name: /Upload \/ Paste/ }).click();
    await page.getByRole('button', { name: 'Upload Files' }).click();
    await page.getByLabel('Files to upload').setInputFiles({
      name: 'notes.md',
      mimeType: 'text/markdown',
      buffer: Buffer.from('# Notes\nThe meeting moved to Friday.\n'),
    });
    await page.getByText('notes.md').waitFor();
    await page.getByRole('button', { name: 'Upload & Index' }).click();
    await page.getByText('Added 1 chunk from 1 file').waitFor();

    const listed = page.getByTestId('connected-upload');
    await listed.waitFor({ timeout: 15_000 });
    await expect.poll(() => listed.innerText(), { timeout: 10_000 }).toMatch(/Indexed \d+ documents/);
  });

  it('copies the Slack app manifest from the messaging tab', async () => {
    const page = await openPage();
    await page.getByRole('tab', { name: 'Messaging Channels' }).click();
    const slack = page.getByTestId('channel-slack');
    await slack.getByRole('button', { name: 'Set Up' }).click();
    const block = slack.getByTestId('copyable-block');
    await slack.getByRole('button', { name: 'Copy' }).click();
    await slack.getByRole('button', { name: 'Copied' }).waitFor();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied).toBe(await block.textContent());
    expect(copied).not.toMatch(/\s/);
    expect(JSON.parse(copied)).toMatchObject({ display_information: { name: 'Kavelund' } });
    expect(await slack.getByRole('button', { name: 'Connect' }).isDisabled()).toBe(true);
  });
});
