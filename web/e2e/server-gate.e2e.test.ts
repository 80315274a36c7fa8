// Inside the desktop window the page trusts the server's address only on the
// program's word (check_health): nothing goes there while the word is no,
// the page's requests start once it is yes, and stop again when it turns no.
// Media elements that load from the server's address wait for it too, and so
// does the agents page, which reads the server on its fixed port.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startupPageSeen } from './support/browser';
import { bridgeCalls, installFakeBridge, setHealth } from './support/fake-bridge';
import { eventually, triggerHealthCheck } from './support/page-watch';
import { useContextPerTest, useStandinAndBrowser } from './support/suite';

describe('the desktop page and the program\'s word on its server', () => {
  const live = useStandinAndBrowser();
  const freshContext = useContextPerTest(live);

  async function desktopPage(items: Record<string, string> = {}): Promise<Page> {
    const pageOrigin = `http://localhost:${live.standin.port}`;
    const context = await freshContext({ storage: { origin: pageOrigin, items: { ...startupPageSeen, ...items } } });
    await installFakeBridge(context, { apiBase: live.standin.baseUrl, health: false, bootState: 'starting' });
    return context.newPage();
  }

  async function healthAnswers(page: Page): Promise<number> {
    return (await bridgeCalls(page)).filter((c) => c.name === 'check_health').length;
  }

  // The page's own requests to the server: the journal without the page document and its assets.
  async function pageRequests(): Promise<string[]> {
    return (await live.standin.journal()).filter((e) => e.path.startsWith('/v1') || e.path.startsWith('/api')).map((e) => `${e.method} ${e.path}`);
  }

  async function sendChat(page: Page, text: string): Promise<void> {
    const input = page.getByPlaceholder('Message Quor...');
    await input.fill(text);
    await input.press('Enter');
  }

  it('sends nothing while check_health is false, starts once it is true, and holds again when it turns false', async () => {
    const page = await desktopPage();
    await live.standin.clearJournal();
    await page.goto(`http://localhost:${live.standin.port}/`);
    await page.getByRole('navigation').waitFor();

    // Several of the frame's checks answer no; a chat is refused with a reason.
    await eventually(() => triggerHealthCheck(page), async () => (await healthAnswers(page)) >= 3);
    await sendChat(page, 'chat-canary one');
    await page.getByText('The local server is not ready').first().waitFor();
    expect(await pageRequests()).toEqual([]);

    // Yes: what the page held back is fetched now (models for the side bar among them).
    await setHealth(page, true);
    await eventually(
      () => triggerHealthCheck(page),
      async () => (await pageRequests()).includes('GET /v1/models'),
    );
    await sendChat(page, 'chat-canary two');
    await eventually(async () => {}, async () => (await pageRequests()).includes('POST /v1/agents/coordinate'));

    // No again: once the page has heard it, nothing more goes out, a chat included.
    await setHealth(page, false);
    const asked = await healthAnswers(page);
    await eventually(() => triggerHealthCheck(page), async () => (await healthAnswers(page)) > asked + 1);
    await page.waitForFunction(() => !document.body.innerText.includes('Thinking...'));
    await live.standin.clearJournal();
    await sendChat(page, 'chat-canary three');
    await eventually(
      () => triggerHealthCheck(page),
      async () => (await page.getByText('The local server is not ready').count()) > 0 && (await healthAnswers(page)) > asked + 3,
    );
    expect(await pageRequests()).toEqual([]);
  });

  it('a stored digest player gets the server\'s address only once check_health is true', async () => {
    const audioUrl = `${live.standin.baseUrl}/api/digest/audio`;
    const conversation = {
      id: 'c1',
      title: 'Morning',
      createdAt: 1,
      updatedAt: 2,
      model: 'default',
      messages: [
        { id: 'm1', role: 'user', content: 'My digest, please', timestamp: 1 },
        { id: 'm2', role: 'assistant', content: 'Here is your digest.', timestamp: 2, audio: { url: audioUrl } },
      ],
    };
    const page = await desktopPage({
      'Kavelund-conversations': JSON.stringify({ version: 1, activeId: 'c1', conversations: { c1: conversation } }),
    });
    await live.standin.clearJournal();
    await page.goto(`http://localhost:${live.standin.port}/`);
    await page.getByText('Morning Digest').waitFor();
    const player = page.locator('audio');

    await eventually(() => triggerHealthCheck(page), async () => (await healthAnswers(page)) >= 3);
    expect(await player.getAttribute('src')).toBeNull();
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(true);
    expect(await pageRequests()).toEqual([]);

    await setHealth(page, true);
    await eventually(() => triggerHealthCheck(page), async () => (await player.getAttribute('src')) === audioUrl);
    expect(await page.getByRole('button', { name: 'Play' }).isEnabled()).toBe(true);
    await eventually(async () => {}, async () => (await pageRequests()).includes('GET /api/digest/audio'));
  });

  it('the agents page sends nothing to the server\'s port while check_health is false, a refresh included', async () => {
    // The program's server as it is in use: port 8000, answered here by the test, so
    // nothing reaches whatever listens there. The page itself comes from the stand-in.
    const pageOrigin = `http://localhost:${live.standin.port}`;
    const context = await freshContext({ storage: { origin: pageOrigin, items: startupPageSeen } });
    await installFakeBridge(context, { apiBase: 'http://127.0.0.1:8000', health: false, bootState: 'starting' });
    const sent: string[] = [];
    await context.route(
      (url) => url.port === '8000',
      (route) => {
        sent.push(`${route.request().method()} ${route.request().url()}`);
        return route.abort('connectionrefused');
      },
    );
    const page = await context.newPage();
    await page.goto(`${pageOrigin}/agents`);
    await page.getByRole('heading', { name: 'Agent Statuses' }).waitFor();
    await page.getByRole('alert').waitFor();
    await eventually(() => triggerHealthCheck(page), async () => (await healthAnswers(page)) >= 3);
    const asked = await healthAnswers(page);
    await page.getByRole('button', { name: 'Refresh' }).click();
    await eventually(() => triggerHealthCheck(page), async () => (await healthAnswers(page)) > asked + 1);
    expect(sent).toEqual([]);
  });
});
