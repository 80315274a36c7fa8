// Reading a long answer: the view follows it to its end unless the reader
// scrolls away, nothing shown vanishes when the stream ends, and every
// message's text can be found by the browser's search as soon as it opens.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { send, textChunk, useChatMode, useChatSuite, waitIdle } from './chat-support';
import { mixedAnswer, pieces } from './support/mixed-answer';

interface Message {
  id: string;
  role: 'user' | 'assistant';
  content: string;
  timestamp: number;
}

const reply = (n: number, chars: number) => {
  const sentence = `Reply ${n} explains the **result** of step ${n} in a few plain words. `;
  return `### Answer ${n}\n\n${sentence.repeat(Math.max(1, Math.round(chars / sentence.length)))}`;
};

/** A stored conversation of `count` messages, questions and replies of about `replyChars`. */
function history(count: number, replyChars: number): Message[] {
  return Array.from({ length: count }, (_, i) =>
    i % 2 === 0
      ? { id: `h${i}`, role: 'user', content: `Question ${i} about the survey`, timestamp: i + 1 }
      : { id: `h${i}`, role: 'assistant', content: reply(i, replyChars), timestamp: i + 1 },
  );
}

function storedChat(messages: Message[]): Record<string, string> {
  const conversation = { id: 'c1', title: 'Long chat', createdAt: 1, updatedAt: 2, model: 'default', messages };
  return { 'Kavelund-conversations': JSON.stringify({ version: 1, activeId: 'c1', conversations: { c1: conversation } }) };
}

// Laying out a long stored history takes under 2 s on two quiet cores, and
// many times that on a busy machine.
const HISTORY_DRAWN = { timeout: 60_000 };

interface Samples {
  /** Distance from the visible bottom of the message area to the end of its content, in pixels. */
  distances: number[];
  /** Text of the last reply. */
  texts: string[];
  frames: number;
}

/**
 * Samples the chat as it is painted, until `stopSampling`: the distance to
 * the end after each change of the content's size is laid out (the browser
 * paints once its size observers have run, and this one runs after the
 * page's own), and the reply's text then and at every frame.
 */
async function startSampling(page: Page): Promise<void> {
  await page.evaluate(() => {
    const area = document.querySelector('[data-testid="message-area"]') as HTMLElement;
    const samples = { distances: [] as number[], texts: [] as string[], frames: 0 };
    let running = true;
    const text = () => {
      const replies = area.querySelectorAll('[data-role="assistant"]');
      samples.texts.push(replies[replies.length - 1]?.textContent ?? '');
    };
    const observer = new ResizeObserver(() => {
      samples.distances.push(area.scrollHeight - area.clientHeight - area.scrollTop);
      text();
    });
    observer.observe(area);
    if (area.firstElementChild) observer.observe(area.firstElementChild);
    const frame = () => {
      if (!running) return;
      samples.frames += 1;
      text();
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    Object.assign(window, {
      __stopSampling: () => {
        running = false;
        observer.disconnect();
        return samples;
      },
    });
  });
}

function stopSampling(page: Page): Promise<Samples> {
  return page.evaluate(() => (window as unknown as { __stopSampling(): Samples }).__stopSampling());
}

/** Samples on until `ms` have passed since the input accepted text again. */
async function sampleAfterEnd(page: Page, ms: number): Promise<void> {
  await waitIdle(page);
  const idleAt = await page.evaluate(() => performance.now());
  await page.waitForFunction((until) => performance.now() >= until, idleAt + ms, { polling: 'raf' });
}

/** How far from the end the reader must scroll to stop the following. */
const FOLLOW_GAP = 100;

const distanceOf = (page: Page) =>
  page.getByTestId('message-area').evaluate((e) => e.scrollHeight - e.clientHeight - e.scrollTop);

/** The page's own find (not in the standard typings) searches as the browser's find bar does. */
function findInPage(page: Page, text: string): Promise<boolean> {
  return page.evaluate((wanted) => {
    (document.activeElement as HTMLElement | null)?.blur();
    getSelection()?.removeAllRanges();
    return (window as unknown as { find(text: string): boolean }).find(wanted);
  }, text);
}

describe('reading a long answer', () => {
  const { live, openChat } = useChatSuite();
  /** The answer in pieces `gapMs` apart; the stream ends `endMs` after the last. */
  const streamAnswer = (text: string, gapMs: number, size = 32, endMs = 0) =>
    live.standin.scriptRoute({
      method: 'POST',
      path: '/v1/chat/completions',
      status: 200,
      chunks: [...pieces(text, size).map((piece): [number, string] => [gapMs, textChunk(piece)]), [endMs, 'data: [DONE]\n\n']],
    });

  it.each([
    ['a new chat', [] as Message[]],
    ['a conversation of 500 messages', history(500, 600)],
  ])('follows a long mixed answer to its end in %s', async (_, messages) => {
    const answer = mixedAnswer(60_000);
    await streamAnswer(answer, 4);
    const page = await openChat(messages.length > 0 ? storedChat(messages) : {});
    await useChatMode(page);
    if (messages.length > 0) await page.locator('[data-message-id="h499"] strong').first().waitFor(HISTORY_DRAWN);
    await send(page, 'Write the long report');
    await page.getByTestId('message-area').getByText('Write the long report').waitFor();
    await startSampling(page);
    await page.getByText('The end of the answer.').waitFor({ state: 'attached', timeout: 60_000 });
    await sampleAfterEnd(page, 2000);
    const { distances, frames } = await stopSampling(page);
    expect(frames).toBeGreaterThan(20);
    expect(distances.length).toBeGreaterThan(20);
    expect(Math.max(...distances)).toBeLessThanOrEqual(100);
  }, 120_000);

  // Slowed down, the page learns of the wheel's scroll frames after the wheel
  // itself, as on a busy machine.
  it.each([
    ['', 1, 9_000],
    [' on a slow machine', 8, 40_000],
  ])('leaves the view where the reader scrolled it, and follows again once they come back%s', async (_, slowdown, length) => {
    // Still streaming when the reader scrolls, however slow the page.
    const answer = mixedAnswer(length);
    await streamAnswer(answer, 40, 48);
    const page = await openChat();
    const devtools = await page.context().newCDPSession(page);
    await devtools.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await useChatMode(page);
    await send(page, 'Write the report');
    const area = page.getByTestId('message-area');
    // Enough text to scroll: the reader turns the wheel 150 px up.
    await expect.poll(() => area.evaluate((e) => e.scrollHeight - e.clientHeight), { timeout: 30_000 }).toBeGreaterThan(600);
    const box = await area.boundingBox();
    if (!box) throw new Error('no message area');
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    // The wheel's scroll lands a frame or more after the event: wait for it,
    // not for the distance, which also grows while a turn of the wheel holds the view.
    // The position is also read after each follow (this observer runs after
    // the page's): a follow and the wheel's scroll in one frame make one
    // scroll event, whose position is then measured from the followed end.
    await area.evaluate((e) => {
      const seen = window as unknown as { __movedUp: number };
      seen.__movedUp = 0;
      let last = e.scrollTop;
      const read = () => {
        if (e.scrollTop < last) seen.__movedUp += last - e.scrollTop;
        last = e.scrollTop;
      };
      e.addEventListener('scroll', read);
      const followed = new ResizeObserver(read);
      followed.observe(e);
      if (e.firstElementChild) followed.observe(e.firstElementChild);
    });
    await page.mouse.wheel(0, -150);
    await expect.poll(() => page.evaluate(() => (window as unknown as { __movedUp: number }).__movedUp)).toBeGreaterThanOrEqual(FOLLOW_GAP);
    await expect.poll(() => distanceOf(page)).toBeGreaterThanOrEqual(150);
    // What the reader looks at stays in place while text arrives below it.
    const seen = await area.evaluate((e) => {
      const r = e.getBoundingClientRect();
      const under = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) as HTMLElement;
      // The part of the reply under the pointer: what lies inside it may be
      // replaced as the highlighting arrives (a detached element has no place
      // on screen), and the reply's own top moves with parts above the view
      // that change height, as the engine keeps what is shown in place.
      const target =
        (under.closest('.answer-part') as HTMLElement | null) ??
        (under.closest('[data-role="assistant"]') as HTMLElement | null) ??
        under;
      (window as unknown as { __seen: HTMLElement }).__seen = target;
      return { top: target.getBoundingClientRect().top, length: e.textContent?.length ?? 0 };
    });
    await expect.poll(() => area.evaluate((e) => e.textContent?.length ?? 0)).toBeGreaterThan(seen.length + 500);
    const seenTop = () => page.evaluate(() => (window as unknown as { __seen: HTMLElement }).__seen.getBoundingClientRect().top);
    expect(Math.abs((await seenTop()) - seen.top)).toBeLessThan(1);
    expect(await distanceOf(page)).toBeGreaterThan(100);

    // Back near the end, the view follows the answer again, to its end.
    await page.mouse.wheel(0, 100_000);
    await expect.poll(() => distanceOf(page)).toBeLessThan(100);
    await startSampling(page);
    await page.getByText('The end of the answer.').waitFor({ state: 'attached', timeout: 60_000 });
    await sampleAfterEnd(page, 1000);
    const { distances } = await stopSampling(page);
    expect(Math.max(...distances)).toBeLessThanOrEqual(100);
  }, 120_000);

  it('never shows less of the answer than the frame before as a stream ends beside a long history', async () => {
    // Numbered sentences: the highest number shown tells how much of the answer a frame holds.
    const sentences = Array.from({ length: 1200 }, (_, i) => `Sentence ${i + 1} of the answer.`);
    const paragraphs = [];
    for (let i = 0; i < sentences.length; i += 6) paragraphs.push(sentences.slice(i, i + 6).join(' '));
    // The whole answer is on screen for a while before the stream ends.
    await streamAnswer(paragraphs.join('\n\n'), 4, 32, 500);
    const page = await openChat(storedChat(history(400, 6000)));
    await useChatMode(page);
    await page.locator('[data-message-id="h399"] strong').first().waitFor(HISTORY_DRAWN);
    await startSampling(page);
    await send(page, 'Count to 1200');
    await page.getByText('Sentence 1200 of').waitFor({ timeout: 60_000 });
    await sampleAfterEnd(page, 1500);
    const sampled = await stopSampling(page);
    const shown = sampled.texts.map((text) => {
      const numbers = [...text.matchAll(/Sentence (\d+) of/g)].map((m) => Number(m[1]));
      return numbers.length > 0 ? Math.max(...numbers) : 0;
    });
    expect(shown.at(-1)).toBe(1200);
    const drops = shown.flatMap((n, i) => (i > 0 && n < (shown[i - 1] ?? 0) ? [`${shown[i - 1]} -> ${n}`] : []));
    expect(drops).toEqual([]);
  }, 90_000);

  it('finds the first paragraph of a long answer right after it is opened again', async () => {
    const answer = mixedAnswer(40_000);
    const page = await openChat(
      storedChat([
        { id: 'q', role: 'user', content: 'Write the long report', timestamp: 1 },
        { id: 'a', role: 'assistant', content: answer, timestamp: 2 },
      ]),
    );
    await page.locator('[data-message-id="a"] .katex').last().waitFor({ state: 'attached' });
    expect(await findInPage(page, 'Here is the full report, section by section.')).toBe(true);
    expect(await findInPage(page, 'Section 1 opens with a paragraph about the survey')).toBe(true);
  });

  it('finds the first messages of a 500-message conversation right after it is opened', async () => {
    const page = await openChat(storedChat(history(500, 600)));
    await page.locator('[data-message-id="h499"]').waitFor(HISTORY_DRAWN);
    expect(await findInPage(page, 'Question 0 about the survey')).toBe(true);
    expect(await findInPage(page, 'Reply 1 explains the')).toBe(true);
  });
});
