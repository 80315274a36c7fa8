// The model palette against the stand-in where the server's answers matter: a
// pull accepted long before the model is there, refusals in markup or without
// a body, and the key field's eye.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { useChatSuite } from './chat-support';
import { settingsItem } from './support/browser';
import { lowContrastTexts, MINIMUM_CONTRAST } from './support/contrast';

const SCREENSHOTS = process.env.KAV_SCREENSHOT_DIR;
const INSTALLED = ['qwen2.5:7b', 'llama3.2:3b', 'mistral:7b-instruct', 'gpt-4o-mini', 'claude-sonnet-4.5'];
const modelList = (ids: string[]) => JSON.stringify({ object: 'list', data: ids.map((id) => ({ id, object: 'model' })) });
const json = { 'Content-Type': 'application/json' };

const palette = (page: Page) => page.getByRole('dialog', { name: 'Model palette' });
const modelLabel = (page: Page) => page.getByTestId('model-label');

/** Draws the page in a theme as the settings would, without a reload (for screenshots). */
async function showTheme(page: Page, theme: string): Promise<void> {
  await page.evaluate((name) => {
    document.documentElement.classList.remove('dark', 'light');
    document.documentElement.classList.add(name);
  }, theme);
}

async function openDownloads(page: Page): Promise<void> {
  await modelLabel(page).filter({ hasText: 'qwen2.5:7b' }).waitFor();
  await page.keyboard.press('Control+k');
  await palette(page).getByRole('tab', { name: 'Download' }).click();
}

describe('model palette: pulls and refusals against the stand-in', () => {
  const { live, openChat } = useChatSuite({ STANDIN_STREAM_DELAY_MS: '0' });

  /** Holds the pull as accepted but unfinished: the server's list goes on without the model. */
  async function acceptPullWithoutModel(): Promise<void> {
    await live.standin.scriptRoute({ method: 'POST', path: '/v1/models/pull', status: 200, headers: json, body: '{"job_id":"pull-9"}' });
    await live.standin.scriptRoute({ method: 'GET', path: '/v1/models', status: 200, headers: json, body: modelList(INSTALLED) });
  }
  const listLooksAfterPull = async () => {
    const journal = await live.standin.journal();
    const pulled = journal.findIndex((entry) => entry.method === 'POST' && entry.path === '/v1/models/pull');
    return pulled < 0 ? 0 : journal.slice(pulled).filter((entry) => entry.path === '/v1/models').length;
  };

  it('an accepted pull reads "Downloading..." until the model is listed, then is installed and selected', async () => {
    const page = await openChat();
    await openDownloads(page);
    await acceptPullWithoutModel();
    const button = page.getByRole('button', { name: 'Download llama3.2:1b' });
    await button.click();

    // The list was looked at twice since the pull and the model is not in it: nothing says done.
    await expect.poll(listLooksAfterPull, { timeout: 20_000 }).toBeGreaterThanOrEqual(2);
    expect(await button.innerText()).toContain('Downloading...');
    expect(await page.getByRole('button', { name: 'Download llama3.2:3b' }).count()).toBe(0); // installed: not offered
    expect(await page.getByRole('button', { name: 'Download qwen2.5-coder:7b' }).isDisabled()).toBe(true);
    expect(await page.getByText(/Downloaded .* successfully/).count()).toBe(0);
    expect(await modelLabel(page).innerText()).toContain('qwen2.5:7b');

    await live.standin.scriptRoute({ method: 'GET', path: '/v1/models', status: 200, headers: json, body: modelList([...INSTALLED, 'llama3.2:1b']) });
    await page.getByRole('status').filter({ hasText: 'Downloaded llama3.2:1b successfully' }).waitFor({ timeout: 20_000 });
    await modelLabel(page).filter({ hasText: 'llama3.2:1b' }).waitFor();
    await palette(page).getByRole('tab', { name: /^Installed Models/ }).click();
    expect(await page.getByRole('option').allTextContents()).toContain('llama3.2:1bActive');
  });

  it('a palette opened again while the pull runs still shows it downloading', async () => {
    const page = await openChat();
    await openDownloads(page);
    await acceptPullWithoutModel();
    await page.getByRole('button', { name: 'Download llama3.2:1b' }).click();
    await expect.poll(listLooksAfterPull, { timeout: 20_000 }).toBeGreaterThanOrEqual(1);
    await page.keyboard.press('Escape');
    await palette(page).waitFor({ state: 'detached' });
    await page.keyboard.press('Control+k');
    await palette(page).getByRole('tab', { name: 'Download' }).click();
    expect(await page.getByRole('button', { name: 'Download llama3.2:1b' }).innerText()).toContain('Downloading...');
    if (SCREENSHOTS) {
      for (const theme of ['light', 'dark']) {
        await showTheme(page, theme);
        await page.screenshot({ path: `${SCREENSHOTS}/palette-downloading-${theme}.png` });
      }
    }
  });

  it.each([
    ['a pull refused with a page of markup', 'POST', '/v1/models/pull', 502, 'text/html', '<html><body><h1>502 Bad Gateway</h1></body></html>', 'Failed to pull model: Bad Gateway'],
    ['a delete refused with an empty body', 'DELETE', '/v1/models/mistral%3A7b-instruct', 409, 'text/plain', '', 'Failed to delete model: Conflict'],
  ])('%s shows the status text', async (_name, method, path, status, type, body, line) => {
    const page = await openChat();
    await live.standin.scriptRoute({ method, path, status, headers: { 'Content-Type': type }, body });
    if (method === 'POST') {
      await openDownloads(page);
      await page.getByRole('button', { name: 'Download llama3.2:1b' }).click();
    } else {
      await page.keyboard.press('Control+k');
      await page.getByRole('button', { name: 'Delete mistral:7b-instruct' }).click({ force: true });
    }
    const alert = page.getByRole('alert');
    await alert.waitFor();
    expect(await alert.innerText()).toBe(line);
  });

  it('the eye shows the key being typed and hides it again; leaving the field then saves it', async () => {
    const page = await openChat();
    await page.keyboard.press('Control+k');
    await palette(page).getByRole('tab', { name: 'Cloud Models' }).click();
    const field = page.getByLabel('OpenAI API key');
    await field.click();
    await page.keyboard.type('sk-typed-0000abcd');
    await page.getByRole('button', { name: 'Show key' }).first().click();
    expect(await field.getAttribute('type')).toBe('text');
    expect(await field.inputValue()).toBe('sk-typed-0000abcd');
    await page.keyboard.type('e');
    if (SCREENSHOTS) {
      for (const theme of ['light', 'dark']) {
        await showTheme(page, theme);
        await page.screenshot({ path: `${SCREENSHOTS}/palette-key-shown-${theme}.png` });
      }
    }
    await page.getByRole('button', { name: 'Hide key' }).click();
    expect(await field.getAttribute('type')).toBe('password');
    expect(await field.inputValue()).toBe('sk-typed-0000abcde');
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-openai-key'))).toBeNull();

    await palette(page).getByText('Add your API keys').click();
    await expect.poll(() => page.evaluate(() => localStorage.getItem('Kavelund-openai-key'))).toBe('sk-typed-0000abcde');
    expect(await field.inputValue()).toBe('');
  });

  it.each(['light', 'dark'] as const)('a refusal reads plainly in the %s theme', async (theme) => {
    const page = await openChat(settingsItem({ theme }), { colorScheme: theme });
    await live.standin.scriptRoute({ method: 'POST', path: '/v1/models/pull', status: 502, headers: { 'Content-Type': 'text/html' }, body: '<html>x</html>' });
    await openDownloads(page);
    await page.getByRole('button', { name: 'Download llama3.2:1b' }).click();
    await page.getByRole('alert').waitFor();
    if (SCREENSHOTS) await page.screenshot({ path: `${SCREENSHOTS}/palette-refused-${theme}.png` });
    expect(await lowContrastTexts(page, MINIMUM_CONTRAST, '[role="dialog"][aria-label="Model palette"]')).toEqual([]);
  });
});
