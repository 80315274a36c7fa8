// The settings page says what it did not do: a conversation file it refuses
// changes nothing and says why, and a server that refuses a setting leaves the
// control as it was, with the reason beside it.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { settingsItem, startupPageSeen } from './support/browser';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';
import { lowContrastTexts, MINIMUM_CONTRAST } from './support/contrast';

// Where to keep a picture of each card for a look by eye, when set.
const SCREENSHOTS = process.env.KAV_SCREENSHOT_DIR;

const STORED = JSON.stringify({
  version: 1,
  conversations: {
    kept: { id: 'kept', title: 'Kept chat', createdAt: 1, updatedAt: 2, model: 'qwen2.5:7b', messages: [] },
  },
  activeId: null,
});

describe('the settings page when something is refused', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function settingsPage(items: Record<string, string> = {}): Promise<Page> {
    const context = await freshContext({
      storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, 'Kavelund-conversations': STORED, ...items } },
    });
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/settings`);
    await page.getByText('1 stored locally').waitFor();
    return page;
  }

  const choose = (page: Page, name: string, bytes: Buffer) =>
    page.getByLabel('Conversation file to import').setInputFiles({ name, mimeType: 'application/json', buffer: bytes });

  it.each([
    ['a malformed file', '{"version":1,"conversations":', 'the file is not JSON'],
    ['a version-2 file', '{"version":2,"conversations":{}}', 'the file is version 2; only version 1 can be read'],
    ['an empty file', '', 'the file is empty'],
    ['a list', '[{"id":"a"}]', 'the file is not a conversation export'],
  ])('refuses %s, says why and keeps the stored conversations', async (_name, text, refusal) => {
    const page = await settingsPage();
    await choose(page, 'chats.json', Buffer.from(text));
    const data = page.getByRole('region', { name: 'Data' });
    await data.getByRole('alert').getByText(`Not imported: ${refusal}. Your conversations are unchanged.`).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-conversations'))).toBe(STORED);
    expect(await data.getByText('1 stored locally').count()).toBe(1);
  });

  it.each(['light', 'dark'])('every text of the refusals reads well in the %s theme', async (theme) => {
    await live.standin.scriptRoute({ method: 'POST', path: '/v1/settings/network', status: 502, body: 'bad gateway' });
    await live.standin.scriptRoute({ method: 'POST', path: '/v1/settings/search-key', status: 500, body: '{"detail":"boom"}' });
    try {
      const page = await settingsPage(settingsItem({ theme }));
      await page.getByRole('switch', { name: 'Allow external internet' }).click();
      await page.getByText('Not saved (Failed to set network policy: 502)').waitFor();
      await page.getByLabel('Web search API key').fill('tvly-e2e');
      await page.getByRole('region', { name: 'Tools' }).getByRole('button', { name: 'Save' }).click();
      await page.getByText('Not saved (Failed to set search key: 500)').waitFor();
      await choose(page, 'chats.json', Buffer.from('[]'));
      await page.getByText(/^Not imported:/).waitFor();
      const low: Record<string, unknown[]> = {};
      for (const card of ['Connection', 'Tools', 'Data']) {
        const region = page.getByRole('region', { name: card });
        if (SCREENSHOTS) await region.screenshot({ path: `${SCREENSHOTS}/settings-${card.toLowerCase()}-${theme}.png` });
        const found = await lowContrastTexts(page, MINIMUM_CONTRAST, `section[aria-label="${card}"]`);
        if (found.length > 0) low[card] = found;
      }
      expect(low).toEqual({});
    } finally {
      await live.standin.resetRoutes();
    }
  });
});
