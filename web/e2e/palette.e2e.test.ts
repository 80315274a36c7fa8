// The model palette against the stand-in: picking a model with the keyboard,
// downloading and deleting local models, refusals, cloud keys, and every
// text readable in both themes.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { send, useChatMode, useChatSuite, waitIdle } from './chat-support';
import { settingsItem } from './support/browser';
import { lowContrastTexts, MINIMUM_CONTRAST, type LowContrastText } from './support/contrast';

const OLLAMA_GENERATE = 'http://127.0.0.1:11434/api/generate';
// Where to keep a screenshot of each tab for a look by eye, when set.
const SCREENSHOTS = process.env.KAV_SCREENSHOT_DIR;

/** Answers the local engine's load request as it would and records what was asked. */
async function answerPreloads(page: Page): Promise<string[]> {
  const asked: string[] = [];
  await page.context().route(OLLAMA_GENERATE, async (route) => {
    const headers = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Content-Type' };
    if (route.request().method() === 'OPTIONS') return route.fulfill({ status: 204, headers });
    asked.push((JSON.parse(route.request().postData() ?? '{}') as { model: string }).model);
    await route.fulfill({ status: 200, headers, contentType: 'application/x-ndjson', body: '{"done":true}\n' });
  });
  return asked;
}

const palette = (page: Page) => page.getByRole('dialog', { name: 'Model palette' });
const modelLabel = (page: Page) => page.getByTestId('model-label');

describe('model palette against the stand-in', () => {
  const { live, openChat } = useChatSuite({ STANDIN_STREAM_DELAY_MS: '0' });

  it('Ctrl+K, a filter and the arrows pick a model that the side bar shows and the next chat uses', async () => {
    const page = await openChat();
    const preloads = await answerPreloads(page);
    await useChatMode(page);
    await modelLabel(page).filter({ hasText: 'qwen2.5:7b' }).waitFor();

    await page.locator('textarea').press('Control+k');
    await palette(page).waitFor();
    await page.getByRole('option').first().waitFor();
    expect(await page.evaluate(() => document.activeElement?.getAttribute('placeholder'))).toBe('Search installed models...');
    await page.keyboard.type('A');
    // llama3.2:3b, mistral:7b-instruct and claude-sonnet-4.5 hold an "a"; the others do not.
    expect(await page.getByRole('option').allTextContents()).toEqual(['llama3.2:3b', 'mistral:7b-instruct', 'claude-sonnet-4.5']);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');

    await palette(page).waitFor({ state: 'detached' });
    await modelLabel(page).filter({ hasText: 'mistral:7b-instruct' }).waitFor();
    await page.getByText('Loading model...').waitFor({ state: 'detached' });
    expect(preloads).toEqual(['mistral:7b-instruct']);

    await send(page, 'Which model answers?');
    await waitIdle(page);
    const request = (await live.standin.journal()).find((entry) => entry.path === '/v1/chat/completions');
    expect((JSON.parse(request?.body ?? '{}') as { model?: string }).model).toBe('mistral:7b-instruct');

    // Escape closes again; the toggle reopens it.
    await page.keyboard.press('Control+k');
    await palette(page).waitFor();
    await page.keyboard.press('Escape');
    await palette(page).waitFor({ state: 'detached' });
  });

  it('a download shows its state and the model becomes installed; a refused pull shows as refused', async () => {
    const page = await openChat();
    await answerPreloads(page);
    await modelLabel(page).filter({ hasText: 'qwen2.5:7b' }).waitFor();
    await page.getByRole('button', { name: 'qwen2.5:7b' }).click();
    await palette(page).getByRole('tab', { name: 'Download' }).click();

    // The refusal comes late enough for the row's downloading state to be seen on a busy machine.
    await live.standin.scriptRoute({ method: 'POST', path: '/v1/models/pull', status: 507, body: 'disk full', delayMs: 3_000 });
    await page.getByRole('button', { name: 'Download llama3.2:1b' }).click();
    await page.getByRole('button', { name: 'Download llama3.2:1b' }).filter({ hasText: 'Downloading...' }).waitFor();
    await page.getByRole('alert').filter({ hasText: 'Failed to pull model: disk full' }).waitFor();
    await expect.poll(() => page.getByText(/Downloaded .* successfully/).count()).toBe(0);
    await live.standin.resetRoutes();

    await page.getByRole('button', { name: 'Download llama3.2:1b' }).click();
    await page.getByRole('status').filter({ hasText: 'Downloaded llama3.2:1b successfully' }).waitFor();
    await modelLabel(page).filter({ hasText: 'llama3.2:1b' }).waitFor();
    await palette(page).getByRole('tab', { name: /^Installed Models/ }).click();
    expect(await page.getByRole('option').allTextContents()).toContain('llama3.2:1bActive');
    // The success line goes after three seconds.
    await page.getByRole('status').waitFor({ state: 'detached', timeout: 5_000 });
  });

  it('a refused delete shows as refused and keeps the model; an accepted one removes it', async () => {
    const page = await openChat();
    await page.getByRole('button', { name: 'qwen2.5:7b' }).click();
    await page.getByRole('option').first().waitFor();

    await live.standin.scriptRoute({ method: 'DELETE', path: '/v1/models/mistral%3A7b-instruct', status: 409, body: 'model is in use' });
    await page.getByRole('button', { name: 'Delete mistral:7b-instruct' }).click({ force: true });
    await page.getByRole('alert').filter({ hasText: 'Failed to delete model: model is in use' }).waitFor();
    expect(await page.getByRole('option').allTextContents()).toContain('mistral:7b-instruct');
    await live.standin.resetRoutes();

    await page.getByRole('button', { name: 'Delete mistral:7b-instruct' }).click({ force: true });
    await expect.poll(() => page.getByRole('option').allTextContents()).not.toContain('mistral:7b-instruct');
  });

  it('a cloud key unlocks its models, travels only to the server, and comes back masked', async () => {
    const page = await openChat();
    await page.keyboard.press('Control+k');
    await palette(page).getByRole('tab', { name: 'Cloud Models' }).click();
    const field = page.getByLabel('OpenAI API key');
    await field.fill('sk-live-1234567890abcd');
    await page.getByRole('button', { name: /^gpt-4o\b.*multimodal/ }).waitFor();
    await live.standin.clearJournal();
    await field.blur();
    await expect.poll(async () => (await live.standin.journal()).some((e) => e.path === '/v1/models')).toBe(true);
    const list = (await live.standin.journal()).find((e) => e.path === '/v1/models');
    expect(JSON.parse(list?.headers['x-api-keys'] ?? '{}')).toEqual({ openai: 'sk-live-1234567890abcd' });

    await page.reload();
    await page.locator('textarea').waitFor();
    await page.keyboard.press('Control+k');
    await palette(page).getByRole('tab', { name: 'Cloud Models' }).click();
    await expect.poll(() => page.getByLabel('OpenAI API key').inputValue()).toBe('');
    expect(await page.getByLabel('OpenAI API key').getAttribute('placeholder')).toBe('••••••••abcd');
    expect(await page.locator('body').innerText()).not.toContain('sk-live-1234567890abcd');
    await page.getByRole('button', { name: 'Show key' }).first().click();
    expect(await page.locator('body').innerText()).not.toContain('sk-live');
  });

  it.each(['light', 'dark'] as const)('every text on the three tabs is readable in the %s theme', async (theme) => {
    const page = await openChat(
      { ...settingsItem({ theme }), 'Kavelund-anthropic-key': 'sk-ant-000000000000wxyz' },
      { colorScheme: theme },
    );
    await page.keyboard.press('Control+k');
    await page.getByRole('option').first().waitFor();
    // A row under the pointer shows its hover colours and its delete button.
    await page.getByRole('option').nth(1).hover();
    const tabs: Array<[string, string, () => Promise<void>]> = [
      ['installed', 'Installed Models', () => page.getByRole('option').nth(1).waitFor()],
      ['download', 'Download', () => page.getByLabel('Ollama model name').waitFor()],
      ['cloud', 'Cloud Models', () => page.getByLabel('OpenAI API key').waitFor()],
    ];
    const low: Record<string, LowContrastText[]> = {};
    for (const [name, tab, shown] of tabs) {
      if (name !== 'installed') await palette(page).getByRole('tab', { name: tab }).click();
      await shown();
      if (SCREENSHOTS) await page.screenshot({ path: `${SCREENSHOTS}/palette-${name}-${theme}.png` });
      const found = await lowContrastTexts(page, MINIMUM_CONTRAST, '[role="dialog"][aria-label="Model palette"]');
      if (found.length > 0) low[name] = found;
    }
    expect(low).toEqual({});
  });
});
