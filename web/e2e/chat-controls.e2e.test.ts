// Controls around a running answer: Stop closes the connection, a switch of
// conversation leaves the answer in its own conversation, a reload keeps it,
// and the system panel polls only while it is shown.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { eventually } from './support/page-watch';
import {
  activeConversation,
  send,
  storedConversations,
  textChunk,
  useChatMode,
  useChatSuite,
  waitIdle,
} from './chat-support';

/** Resolves after two frames: what the last change set off (scroll events, size observers) has run. */
const twoFrames = (page: Page) =>
  page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

const TELEMETRY_POLL_MS = 2000;

describe('chat controls against the stand-in', () => {
  const { live, openChat } = useChatSuite({ STANDIN_STREAM_DELAY_MS: '5' });

  it('Stop ends the request mid-stream and keeps the text received so far', async () => {
    await live.standin.scriptRoute({
      method: 'POST',
      path: '/v1/chat/completions',
      status: 200,
      chunks: [[0, textChunk('First words')]],
      hold: true,
    });
    const page = await openChat();
    await useChatMode(page);
    await send(page, 'Tell me a long story');
    await page.getByText('First words').waitFor();
    await page.getByTitle('Stop generating').click();
    await waitIdle(page);

    const deadline = Date.now() + 10_000;
    let closed = false;
    while (!closed && Date.now() < deadline) {
      closed = (await live.standin.journal()).some((e) => e.path === '/v1/chat/completions' && e.closed);
      if (!closed) await page.waitForTimeout(200);
    }
    expect(closed).toBe(true);
    const reply = (await activeConversation(page))?.messages[1];
    expect(reply?.content).toBe('First words');
  });

  it('a reply keeps streaming into its own conversation while another is open', async () => {
    await live.standin.scriptRoute({
      method: 'POST',
      path: '/v1/chat/completions',
      status: 200,
      chunks: [
        [0, textChunk('Part one.')],
        [1500, textChunk(' Part two.')],
        [0, 'data: [DONE]\n\n'],
      ],
    });
    const page = await openChat();
    await useChatMode(page);
    await send(page, 'Write in two parts');
    await page.getByText('Part one.').waitFor();
    const first = (await activeConversation(page))?.id;
    await page.keyboard.press('Control+n');
    await page.getByText('Ask anything. Your AI runs locally — private, fast, and always available.').waitFor();
    await waitIdle(page);
    const firstContents = async () => (await storedConversations(page))[first ?? '']?.messages.map((m) => m.content);
    await expect.poll(firstContents, { timeout: 20_000 }).toEqual(['Write in two parts', 'Part one. Part two.']);

    const all = await storedConversations(page);
    const second = (await activeConversation(page))?.id;
    expect(second).not.toBe(first);
    expect(all[second ?? '']?.messages).toEqual([]);
    expect(await page.getByText('Part two.').count()).toBe(0);
  });

  it('follows the end until the reader scrolls up, and again once back near it', async () => {
    const long = Array.from({ length: 60 }, (_, i) => `Line ${i} of the opening.`).join('\n\n');
    await live.standin.scriptRoute({
      method: 'POST',
      path: '/v1/chat/completions',
      status: 200,
      // Each later piece comes when the test has done what it waits for.
      chunks: [
        [0, textChunk(long)],
        ['release', textChunk('\n\nSecond piece.')],
        ['release', textChunk('\n\nThird piece.')],
        [0, 'data: [DONE]\n\n'],
      ],
    });
    const page = await openChat();
    await useChatMode(page);
    await send(page, 'Write a lot');
    await page.getByText('Line 59 of the opening.').waitFor();
    const area = page.getByTestId('message-area');
    const gap = () => area.evaluate((e) => e.scrollHeight - e.scrollTop - e.clientHeight);
    const atEnd = () =>
      page.waitForFunction(() => {
        const e = document.querySelector('[data-testid="message-area"]');
        return e !== null && e.scrollHeight - e.scrollTop - e.clientHeight < 5;
      });
    await atEnd();
    await area.evaluate((e) => e.scrollBy({ top: -150, behavior: 'instant' }));
    await twoFrames(page);
    // What the reader looks at stays where it is (the browser may re-anchor the scroll offset).
    const line = page.getByText('Line 50 of the opening.');
    const top = async () => (await line.boundingBox())?.y ?? Number.NaN;
    const held = await top();
    await live.standin.release();
    await page.getByText('Second piece.').waitFor();
    await twoFrames(page);
    expect(Math.abs((await top()) - held)).toBeLessThan(2);
    expect(await gap()).toBeGreaterThan(100);
    await area.evaluate((e) => e.scrollTo({ top: e.scrollHeight - e.clientHeight - 50, behavior: 'instant' }));
    await twoFrames(page);
    await live.standin.release();
    await page.getByText('Third piece.').waitFor();
    await waitIdle(page);
    await atEnd();

    // Content that shrinks at the end pulls the view up with it; that is no
    // move away from the end, so what grows next is still followed.
    await area.evaluate((e) => {
      // As in an engine that does not anchor the scroll position.
      e.style.overflowAnchor = 'none';
      const lines = Array.from(e.querySelectorAll('p')).filter((p) => p.textContent?.startsWith('Line 5'));
      for (const p of lines) p.style.display = 'none';
    });
    await twoFrames(page);
    await area.evaluate((e) => {
      const more = document.createElement('div');
      more.style.height = '300px';
      e.firstElementChild?.append(more);
    });
    await atEnd();
  });

  it('draws a long conversation from its end, the earlier messages as findable text, and each in full as the reader comes near', async () => {
    const messages = Array.from({ length: 120 }, (_, i) => ({
      id: `m${i}`,
      role: i % 2 === 0 ? 'user' : 'assistant',
      content: i % 2 === 0 ? `Question ${i}` : `Answer ${i}\n\n\`\`\`js\nconst x = ${i};\n\`\`\``,
      timestamp: 1_700_000_000_000 + i,
    }));
    const stored = {
      version: 1,
      activeId: 'long',
      conversations: { long: { id: 'long', title: 'Long', createdAt: 1, updatedAt: 2, model: 'default', messages } },
    };
    const page = await openChat({ 'Kavelund-conversations': JSON.stringify(stored) });
    const area = page.getByTestId('message-area');
    const codeBlocks = (id: string) => page.locator(`[data-message-id="${id}"] .code-block-wrapper`).count();
    await page.getByText('Answer 119').waitFor();
    // Every message is in the page with the last one, so the browser's search
    // finds it at once; the first ones only as text.
    expect(await page.locator('[data-message-id]').count()).toBe(120);
    expect(await page.locator('[data-message-id="m1"]').textContent()).toContain('Answer 1');
    // The earlier messages come a piece per frame; a loaded machine draws fewer frames a second.
    const soon = { timeout: 10_000 };
    await expect.poll(() => codeBlocks('m119'), soon).toBe(1);
    expect(await codeBlocks('m1')).toBe(0);
    expect(await area.evaluate((e) => e.scrollHeight - e.scrollTop - e.clientHeight)).toBeLessThan(5);
    // Far from the view and left out of layout, the first reply is found by the search.
    const found = await page.evaluate(() => {
      (document.activeElement as HTMLElement | null)?.blur();
      getSelection()?.removeAllRanges();
      // The page's own find (not in the standard typings) searches as the browser's find bar does.
      const hit = (window as unknown as { find(text: string): boolean }).find('const x = 1;');
      return hit ? getSelection()?.anchorNode?.parentElement?.closest('[data-message-id]')?.getAttribute('data-message-id') : null;
    });
    expect(found).toBe('m1');

    await area.evaluate((e) => e.scrollTo({ top: 0, behavior: 'instant' }));
    await expect.poll(() => codeBlocks('m1'), soon).toBe(1);
    // A reply drawn in full above the reader does not move what they look at.
    const question = page.getByText('Question 40', { exact: true });
    await question.evaluate((e) => e.scrollIntoView({ block: 'start', behavior: 'instant' }));
    const held = (await question.boundingBox())?.y ?? Number.NaN;
    await expect.poll(() => codeBlocks('m39'), soon).toBe(1);
    await twoFrames(page);
    expect(Math.abs(((await question.boundingBox())?.y ?? Number.NaN) - held)).toBeLessThan(2);
  });

  it('draws in full the earlier replies near the view of a conversation opened after another as long', async () => {
    const chat = (id: string, updatedAt: number) => ({
      id,
      title: `Chat ${id}`,
      createdAt: 1,
      updatedAt,
      model: 'default',
      messages: Array.from({ length: 120 }, (_, i) => ({
        id: `${id}-m${i}`,
        role: i % 2 === 0 ? 'user' : 'assistant',
        content: i % 2 === 0 ? `Question ${i} of ${id}` : `Answer ${i} of ${id}\n\n\`\`\`js\nconst x = ${i};\n\`\`\``,
        timestamp: 1_700_000_000_000 + i,
      })),
    });
    const stored = { version: 1, activeId: 'first', conversations: { first: chat('first', 3), second: chat('second', 2) } };
    const page = await openChat({ 'Kavelund-conversations': JSON.stringify(stored) });
    // Replies still as text that end less than 1,000 px above the view: each one is drawn in full soon.
    const textNearView = () =>
      page.getByTestId('message-area').evaluate((area) => {
        const above = area.getBoundingClientRect().top - 1000;
        return [...area.querySelectorAll('[data-plain]')].filter((e) => e.getBoundingClientRect().bottom > above).length;
      });
    const soon = { timeout: 10_000 };
    await page.getByText('Answer 119 of first').waitFor();
    await expect.poll(textNearView, soon).toBe(0);

    await page.getByRole('button', { name: /Chat second/ }).click();
    await page.getByText('Answer 119 of second').waitFor();
    await expect.poll(textNearView, soon).toBe(0);
  });

  it('a finished conversation is shown again after a reload', async () => {
    const page = await openChat();
    await useChatMode(page);
    await send(page, 'Remember me');
    await waitIdle(page);
    await page.getByRole('heading', { name: 'Stand-in answer' }).waitFor();
    await page.reload();
    await page.getByText('Remember me', { exact: true }).first().waitFor();
    await page.getByRole('heading', { name: 'Stand-in answer' }).waitFor();
  });

  it('the system panel polls while shown, and Ctrl+I hides it and stops the polling', async () => {
    const page = await openChat();
    // Timers stand still until the test moves them: the polls come when the test says.
    await page.clock.install();
    await page.clock.pauseAt(Date.now() + 1000);
    await live.standin.clearJournal();
    await page.reload();
    const panel = page.getByTestId('system-panel');
    await panel.waitFor();
    const reads = async (path: string) => (await live.standin.journal()).filter((e) => e.path === path);
    // A round still waiting for its answers is not stacked with another: the clock moves until two came.
    await eventually(
      () => page.clock.runFor(TELEMETRY_POLL_MS),
      async () => (await reads('/v1/telemetry/energy')).length >= 2 && (await reads('/v1/telemetry/stats')).length >= 2,
    );
    await page.getByTestId('stat-Power').waitFor();
    expect((await reads('/v1/telemetry/energy')).every((e) => !('authorization' in e.headers))).toBe(true);
    expect(await page.getByTestId('cloud-row').count()).toBe(3);
    expect(await page.getByTitle('Hide system panel (Ctrl+I)').count()).toBe(1);

    await page.keyboard.press('Control+i');
    await panel.waitFor({ state: 'detached' });
    await page.getByTitle('Show system panel (Ctrl+I)').waitFor();
    // The requests the page sends, in the order it sends them, up to one sent after the clock moved.
    const sent: string[] = [];
    page.on('request', (request) => {
      const url = new URL(request.url());
      sent.push(url.pathname + url.search);
    });
    await page.clock.runFor(5 * TELEMETRY_POLL_MS);
    await page.evaluate(() => void fetch('/actuator/health?after-the-clock'));
    await expect.poll(() => sent.includes('/actuator/health?after-the-clock'), { timeout: 20_000 }).toBe(true);
    expect(sent.filter((path) => path.startsWith('/v1/telemetry/'))).toEqual([]);

    await page.getByTitle('Show system panel (Ctrl+I)').click();
    await panel.waitFor();
  });
});
