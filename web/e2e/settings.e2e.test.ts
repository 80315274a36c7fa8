// The settings page against the stand-in and its Ollama stand-in: the local
// models, a cloud key that stays masked after a reload, and the user's way
// out with their conversations (export, clear, import), also with full storage.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { launchBrowser, newContext, startupPageSeen } from './support/browser';
import { watchPageErrors } from './support/page-watch';
import { Standin, freePort } from './support/standin';

const conversation = (id: string, title: string, text: string) => ({
  id,
  title,
  createdAt: 1_700_000_000_000,
  updatedAt: 1_700_000_000_000,
  model: 'qwen2.5:7b',
  messages: [
    { id: `${id}-u`, role: 'user', content: text, timestamp: 1_700_000_000_000 },
    { id: `${id}-a`, role: 'assistant', content: `Answer to ${text}`, timestamp: 1_700_000_000_001 },
  ],
});

const STORED = JSON.stringify({
  version: 1,
  conversations: {
    c1: conversation('c1', 'Trip to Ålesund', 'ferries'),
    c2: conversation('c2', 'Budget review', 'numbers'),
  },
  activeId: 'c1',
});

describe('the settings page', () => {
  let standin: Standin;
  let browser: Browser;
  let context: BrowserContext | undefined;
  let downloads: string;

  beforeAll(async () => {
    // Ollama's fixed local port is reached through the stand-in's Ollama on a free one.
    const ollamaPort = await freePort();
    standin = await Standin.start({}, [`--ollama.port=${ollamaPort}`]);
    browser = await launchBrowser([`--host-resolver-rules=MAP localhost:11434 127.0.0.1:${ollamaPort}`]);
    downloads = await mkdtemp(path.join(tmpdir(), 'kav-settings-'));
  });

  afterEach(async () => {
    await context?.close();
    context = undefined;
  });

  afterAll(async () => {
    await browser?.close();
    await standin?.stop();
    await rm(downloads, { recursive: true, force: true });
  });

  async function settingsPage(items: Record<string, string> = {}): Promise<Page> {
    context = await newContext(browser, {
      acceptDownloads: true,
      storage: { origin: standin.baseUrl, items: { ...startupPageSeen, ...items } },
    });
    const page = await context.newPage();
    await page.goto(`${standin.baseUrl}/settings`);
    await page.getByRole('heading', { name: 'Settings', exact: true }).waitFor();
    return page;
  }

  async function exportFile(page: Page): Promise<{ name: string; text: string }> {
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Export' }).click()]);
    const file = path.join(downloads, `${Date.now()}-${download.suggestedFilename()}`);
    await download.saveAs(file);
    return { name: download.suggestedFilename(), text: await readFile(file, 'utf8') };
  }

  async function clearAll(page: Page): Promise<void> {
    await page.getByRole('button', { name: 'Clear' }).click();
    await page.getByRole('button', { name: 'Click again to confirm' }).click();
  }

  it('lists the models Ollama holds', async () => {
    const page = await settingsPage();
    const models = page.getByRole('list', { name: 'Local models' });
    await models.getByText('qwen2.5:7b (4.7 GB)').waitFor();
    expect(await models.getByRole('listitem').allTextContents()).toEqual([
      'qwen2.5:7b (4.7 GB)',
      'llama3.2:3b (2.0 GB)',
      'mistral:7b-instruct (4.1 GB)',
    ]);
  });

  it('keeps a typed cloud key and shows it only masked after a reload', async () => {
    const key = 'sk-ant-e2e-secret-value-7Q9z';
    const page = await settingsPage();
    await page.getByLabel('Anthropic API key', { exact: true }).fill(key);
    await page.getByRole('region', { name: 'API Keys' }).getByText('Saved').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-anthropic-key'))).toBe(key);

    await page.reload();
    const box = page.getByLabel('Anthropic API key', { exact: true });
    await box.waitFor();
    expect(await box.inputValue()).toBe('');
    expect(await box.getAttribute('placeholder')).toBe('Saved ••••••••7Q9z');
    expect(await page.content()).not.toContain('secret-value');
  });

  it('exports, clears and imports the conversations back', async () => {
    const page = await settingsPage({ 'Kavelund-conversations': STORED });
    const problems = watchPageErrors(page);
    await page.getByText('2 stored locally').waitFor();

    const exported = await exportFile(page);
    expect(exported.name).toMatch(/^Kavelund-export-\d{4}-\d{2}-\d{2}\.json$/);
    expect(exported.name).toContain(new Date().toISOString().slice(0, 10));
    expect(exported.text).toBe(STORED);

    await clearAll(page);
    await page.getByText('0 stored locally').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-conversations'))).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-startup-page-seen'))).toBe('1');

    await page.getByLabel('Conversation file to import').setInputFiles({
      name: exported.name,
      mimeType: 'application/json',
      buffer: Buffer.from(exported.text),
    });
    await page.getByText('2 stored locally').waitFor();
    await page.getByRole('navigation').getByRole('button', { name: 'Chat' }).click();
    const list = page.getByTestId('conversation-list');
    await list.getByText('Trip to Ålesund').waitFor();
    await list.getByText('Budget review').waitFor();
    expect(problems.errors).toEqual([]);
  });

  it('rejects a file with a malformed conversation and keeps what is stored', async () => {
    const page = await settingsPage({ 'Kavelund-conversations': STORED });
    await page.getByText('2 stored locally').waitFor();
    const broken = JSON.stringify({ version: 1, conversations: { x: { id: 'x', messages: 'not a list' } } });
    // The page's read of the file tells when the import ran: the import follows the
    // read in the same task, so it is over by the task after it.
    await page.evaluate(() => {
      const read = Blob.prototype.text;
      const imported = new Promise<string>((resolve) => {
        Blob.prototype.text = function (this: Blob) {
          Blob.prototype.text = read;
          const text = read.call(this);
          void text.then((content) => setTimeout(() => resolve(content)));
          return text;
        };
      });
      Object.assign(window, { imported });
    });
    await page.getByLabel('Conversation file to import').setInputFiles({
      name: 'broken.json',
      mimeType: 'application/json',
      buffer: Buffer.from(broken),
    });
    expect(await page.evaluate(() => (window as unknown as { imported: Promise<string> }).imported)).toBe(broken);
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-conversations'))).toBe(STORED);
    await page.getByText('2 stored locally').waitFor();
  });

  it('exports and clears when page storage is full', async () => {
    const page = await settingsPage({ 'Kavelund-conversations': STORED });
    await page.getByText('2 stored locally').waitFor();
    const filled = await page.evaluate(() => {
      // Fill what is left of the quota, halving the piece until nothing more fits.
      let piece = 'x'.repeat(1 << 20);
      let index = 0;
      while (piece.length > 0) {
        try {
          localStorage.setItem(`filler-${index++}`, piece);
        } catch {
          piece = piece.slice(0, piece.length >> 1);
        }
      }
      try {
        localStorage.setItem('probe', 'y');
        return false;
      } catch {
        return true;
      }
    });
    expect(filled).toBe(true);

    expect((await exportFile(page)).text).toBe(STORED);
    await clearAll(page);
    await page.getByText('0 stored locally').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('Kavelund-conversations'))).toBeNull();
  });
});
