// Reading a long answer: the view follows it to its end unless the reader
// scrolls away, nothing shown vanishes when the stream ends, and every
// message's text can be found by the browser's search as soon as it opens.
import { setTimeout as sleep } from 'node:timers/promises';
import { afterEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { scriptAnswer, send, textChunk, useChatMode, useChatSuite, waitIdle, type AnswerChunk } from './chat-support';
import { mixedAnswer, pieces } from './support/mixed-answer';

interface Message {
  id: string;
  role: 'user' | 'assistant';
  content: string;
  timestamp: number;
  toolCalls?: Array<Record<string, string>>;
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
const HISTORY_DRAWN = { timeout: 90_000 };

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

/** The last sentence of an answer's first part. */
const PART_ONE_END = 'Part one ends here.';

/** How far from the end the reader must scroll to stop the following. */
const FOLLOW_GAP = 100;

const distanceOf = (page: Page) =>
  page.getByTestId('message-area').evaluate((e) => e.scrollHeight - e.clientHeight - e.scrollTop);

/**
 * Counts how far the view moves up from here on. The position is also read
 * after each follow (this observer runs after the page's): a follow and the
 * reader's scroll in one frame make one scroll event, whose position is then
 * measured from the followed end.
 */
async function watchMovesUp(page: Page): Promise<void> {
  await page.getByTestId('message-area').evaluate((e) => {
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
}

const movedUp = (page: Page) => page.evaluate(() => (window as unknown as { __movedUp: number }).__movedUp);

/** The page's own find (not in the standard typings) searches as the browser's find bar does. */
function findInPage(page: Page, text: string): Promise<boolean> {
  return page.evaluate((wanted) => {
    (document.activeElement as HTMLElement | null)?.blur();
    getSelection()?.removeAllRanges();
    return (window as unknown as { find(text: string): boolean }).find(wanted);
  }, text);
}

/** A point on the message area's blank part, half-way between its left edge and the message column's. */
function besideTheMessages(page: Page): Promise<[number, number]> {
  return page.getByTestId('message-area').evaluate((e) => {
    const box = e.getBoundingClientRect();
    const column = (e.firstElementChild as HTMLElement).getBoundingClientRect();
    return [(box.left + column.left) / 2, box.top + box.height / 2] as [number, number];
  });
}

describe('reading a long answer', () => {
  // The reader drags the message area's scroll bar.
  const { live, openChat } = useChatSuite({}, [], { scrollBars: true });
  /** The answer in pieces `gapMs` apart; the stream ends `endMs` after the last. */
  const streamAnswer = (text: string, gapMs: number, size = 32, endMs = 0) =>
    scriptAnswer(live.standin, [...pieces(text, size).map((piece): AnswerChunk => [gapMs, textChunk(piece)]), [endMs, 'data: [DONE]\n\n']]);

  let stopDrip = async () => {};
  afterEach(() => stopDrip());
  /**
   * The answer's `first` part streams at once; the rest goes a piece at a time
   * while the test lets it drip, so the answer is still growing however slow
   * the machine, and ends once the test lets the whole rest go.
   */
  const streamDripped = async (first: string, rest: string) => {
    const parts = pieces(rest, 48);
    await scriptAnswer(live.standin, [
      ...pieces(first).map((piece): AnswerChunk => [4, textChunk(piece)]),
      ...parts.map((piece): AnswerChunk => ['release', textChunk(piece)]),
      [0, 'data: [DONE]\n\n'],
    ]);
    let released = 0;
    let dripping = true;
    let dripped: Promise<void> = Promise.resolve();
    stopDrip = async () => {
      dripping = false;
      await dripped;
    };
    return {
      /** Lets a piece go every `ms` until `finish`. */
      drip(ms: number) {
        dripped = (async () => {
          for (; dripping && released < parts.length; released += 1) {
            await live.standin.release();
            await sleep(ms);
          }
        })();
      },
      /** Lets the rest of the answer go. */
      async finish() {
        await stopDrip();
        if (released < parts.length) await live.standin.release(parts.length - released);
      },
    };
  };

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
    ['', 1],
    [' on a slow machine', 8],
  ])('leaves the view where the reader scrolled it, and follows again once they come back%s', async (_, slowdown) => {
    // Still streaming when the reader scrolls, however slow the page.
    const stream = await streamDripped(mixedAnswer(4000, PART_ONE_END), mixedAnswer(60_000));
    const page = await openChat();
    const devtools = await page.context().newCDPSession(page);
    await devtools.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await useChatMode(page);
    await send(page, 'Write the report');
    await page.getByTestId('message-area').getByText(PART_ONE_END).waitFor();
    stream.drip(80);
    const area = page.getByTestId('message-area');
    // Enough text to scroll: the reader turns the wheel 150 px up.
    await expect.poll(() => area.evaluate((e) => e.scrollHeight - e.clientHeight), { timeout: 30_000 }).toBeGreaterThan(600);
    const box = await area.boundingBox();
    if (!box) throw new Error('no message area');
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    // The wheel's scroll lands a frame or more after the event: wait for it,
    // not for the distance, which also grows while a turn of the wheel holds the view.
    await watchMovesUp(page);
    await page.mouse.wheel(0, -150);
    const wheelAt = await page.evaluate(() => performance.now());
    await expect.poll(() => movedUp(page)).toBeGreaterThanOrEqual(FOLLOW_GAP);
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
    // And still there 2 s after the wheel, while the answer went on growing
    // below. A slow machine may be past those 2 s already: the look waits for
    // more text as well.
    const grown = await area.evaluate((e) => e.textContent?.length ?? 0);
    await page.waitForFunction((until) => performance.now() >= until, wheelAt + 2000, { polling: 'raf' });
    await expect.poll(() => area.evaluate((e) => e.textContent?.length ?? 0)).toBeGreaterThan(grown);
    expect(Math.abs((await seenTop()) - seen.top)).toBeLessThan(1);
    expect(await distanceOf(page)).toBeGreaterThan(100);

    // Back near the end, the view follows the answer again, to its end. The
    // wheel turns beside the messages: over a code block or a formula that can
    // still scroll down, the engine would give the turn to that one.
    const [x, y] = await besideTheMessages(page);
    await page.mouse.move(x, y);
    await page.mouse.wheel(0, 100_000);
    await expect.poll(() => distanceOf(page)).toBeLessThan(100);
    await startSampling(page);
    await stream.finish();
    await page.getByText('The end of the answer.').waitFor({ state: 'attached', timeout: 60_000 });
    await sampleAfterEnd(page, 1000);
    const { distances } = await stopSampling(page);
    expect(Math.max(...distances)).toBeLessThanOrEqual(100);
  }, 180_000);

  it('keeps following through a move up of 60 px; PageUp and a drag of the scroll bar stop it, End resumes it', async () => {
    const stream = await streamDripped(mixedAnswer(4000, PART_ONE_END), mixedAnswer(120_000));
    const page = await openChat();
    await useChatMode(page);
    await send(page, 'Write the report');
    const area = page.getByTestId('message-area');
    await area.getByText(PART_ONE_END).waitFor();
    stream.drip(20);
    await expect.poll(() => area.evaluate((e) => e.scrollHeight - e.clientHeight), { timeout: 30_000 }).toBeGreaterThan(1500);
    const length = () => area.evaluate((e) => e.textContent?.length ?? 0);
    /** Waits for the answer to grow by another 1,500 characters (several screens of the view). */
    const moreText = async () => {
      const before = await length();
      await expect.poll(length).toBeGreaterThan(before + 1500);
    };
    /** Waits until the view has held still for 10 frames: smooth scrolling may still be moving it. */
    const settled = () =>
      area.evaluate(
        (e) =>
          new Promise<void>((resolve) => {
            let last = e.scrollTop;
            let still = 0;
            const frame = () => {
              still = e.scrollTop === last ? still + 1 : 0;
              last = e.scrollTop;
              if (still >= 10) resolve();
              else requestAnimationFrame(frame);
            };
            requestAnimationFrame(frame);
          }),
      );
    const following = async (after: string) => {
      await moreText();
      expect(await distanceOf(page), after).toBeLessThanOrEqual(FOLLOW_GAP);
    };
    /** The input moved the view at least 300 px up, and it stays there while the answer grows. */
    const away = async (after: string) => {
      await expect.poll(() => movedUp(page), { message: after }).toBeGreaterThanOrEqual(300);
      await settled();
      const top = await area.evaluate((e) => e.scrollTop);
      await moreText();
      expect(await area.evaluate((e) => e.scrollTop), after).toBe(top);
      expect(await distanceOf(page), after).toBeGreaterThanOrEqual(300);
    };
    const box = await area.boundingBox();
    if (!box) throw new Error('no message area');
    // A click in the answer: with nothing focused, keys scroll from there.
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await watchMovesUp(page);
    await page.mouse.wheel(0, -60);
    await expect.poll(() => movedUp(page)).toBeGreaterThanOrEqual(60);
    await following('a move up of 60 px');

    await watchMovesUp(page);
    await page.keyboard.press('PageUp');
    await away('PageUp');
    await page.keyboard.press('End');
    await following('End');

    // The scroll bar's thumb, dragged up.
    const thumb = await area.evaluate((e: HTMLElement) => {
      const r = e.getBoundingClientRect();
      const bar = e.offsetWidth - e.clientWidth;
      const middle = (e.scrollTop + e.clientHeight / 2) / e.scrollHeight;
      return { x: r.right - bar / 2, y: r.top + middle * e.clientHeight, bar };
    });
    expect(thumb.bar).toBeGreaterThan(0);
    await watchMovesUp(page);
    await page.mouse.move(thumb.x, thumb.y);
    await page.mouse.down();
    await page.mouse.move(thumb.x, thumb.y - 40, { steps: 4 });
    await page.mouse.up();
    await away('a drag of the scroll bar');

    await page.keyboard.press('End');
    await expect.poll(() => distanceOf(page)).toBeLessThanOrEqual(FOLLOW_GAP);
    await startSampling(page);
    await stream.finish();
    await page.getByText('The end of the answer.').waitFor({ state: 'attached', timeout: 60_000 });
    await sampleAfterEnd(page, 1000);
    const { distances } = await stopSampling(page);
    expect(Math.max(...distances)).toBeLessThanOrEqual(FOLLOW_GAP);
  }, 180_000);

  /** The answer in two parts: the second waits for `live.standin.release()`. */
  const streamHeld = (first: string, rest: string) => {
    const [next = '', ...after] = pieces(rest);
    return scriptAnswer(live.standin, [
      ...pieces(first).map((piece): AnswerChunk => [4, textChunk(piece)]),
      ['release', textChunk(next)],
      ...after.map((piece): AnswerChunk => [4, textChunk(piece)]),
      [0, 'data: [DONE]\n\n'],
    ]);
  };

  const wideLine = (n: number) => `  const row${n} = [${Array.from({ length: 40 }, (_, i) => `"cell ${n}.${i}"`).join(', ')}];`;
  const WIDE_CODE = ['```ts', ...Array.from({ length: 8 }, (_, n) => wideLine(n)), '```'].join('\n');
  const toolOutput = Array.from({ length: 60 }, (_, i) => `match ${i + 1}: survey/run-${i + 1}.csv`).join('\n');

  interface InputCase {
    /** Stored conversation, if any. */
    items: Record<string, string>;
    /** The answer's text before the stream waits. */
    first: string;
    /** The reader's input, made while the stream waits; `release` lets it go on. Returns what the input did. */
    act(page: Page, release: () => Promise<void>): Promise<void>;
  }

  const centre = (box: { x: number; y: number; width: number; height: number }) => [box.x + box.width / 2, box.y + box.height / 2] as const;

  const inputCases: Array<[string, InputCase]> = [
    [
      'a sideways swipe over a wide code block',
      {
        items: {},
        first: `The table of rows, as code:\n\n${WIDE_CODE}\n\n${PART_ONE_END}`,
        async act(page, release) {
          const code = page.getByTestId('message-area').locator('pre').last();
          const box = await code.boundingBox();
          if (!box) throw new Error('no code block');
          await page.mouse.move(...centre(box));
          await page.mouse.wheel(200, -3);
          // The code block takes the swipe.
          await expect.poll(() => code.evaluate((e) => e.scrollLeft + (e.querySelector('code')?.scrollLeft ?? 0))).toBeGreaterThan(0);
          await release();
        },
      },
    ],
    [
      'a press on the blank part of the message area beside the messages',
      {
        items: {},
        first: `${mixedAnswer(3000, PART_ONE_END)}`,
        async act(page, release) {
          const area = page.getByTestId('message-area');
          const [x, y] = await besideTheMessages(page);
          expect(await page.evaluate((at) => document.elementFromPoint(at.x, at.y)?.getAttribute('data-testid'), { x, y })).toBe('message-area');
          await page.mouse.move(x, y);
          await page.mouse.down();
          const height = await area.evaluate((e) => e.scrollHeight);
          await release();
          await expect.poll(() => area.evaluate((e) => e.scrollHeight)).toBeGreaterThan(height + 2000);
          await page.mouse.up();
        },
      },
    ],
    [
      'a wheel turned up while the answer is shorter than the area',
      {
        items: {},
        first: PART_ONE_END,
        async act(page, release) {
          const area = page.getByTestId('message-area');
          expect(await area.evaluate((e) => e.scrollHeight - e.clientHeight)).toBeLessThanOrEqual(0);
          const box = await area.boundingBox();
          if (!box) throw new Error('no message area');
          await page.mouse.move(...centre(box));
          await page.mouse.wheel(0, -150);
          await release();
        },
      },
    ],
    [
      'a wheel turned up over the output box of a tool call',
      {
        items: storedChat([
          ...history(10, 600),
          { id: 'q', role: 'user', content: 'Find the survey files', timestamp: 11 },
          {
            id: 'a',
            role: 'assistant',
            content: 'Found them.',
            timestamp: 12,
            toolCalls: [{ id: 't1', tool: 'search_files', status: 'success', arguments: '{"pattern":"survey"}', result: toolOutput }],
          } as Message,
        ]),
        first: PART_ONE_END,
        async act(page, release) {
          await page.getByRole('button', { name: /search_files/ }).click();
          const output = page.getByTestId('message-area').locator('pre', { hasText: 'match 60:' });
          await output.evaluate((e) => {
            e.scrollTop = e.scrollHeight;
          });
          const box = await output.boundingBox();
          if (!box) throw new Error('no tool output');
          await page.mouse.move(...centre(box));
          const before = await output.evaluate((e) => e.scrollTop);
          await page.mouse.wheel(0, -150);
          // The box takes the wheel.
          await expect.poll(() => output.evaluate((e) => e.scrollTop)).toBeLessThan(before);
          await release();
        },
      },
    ],
  ];

  it.each(inputCases)('keeps following a stream through %s, which scrolls nothing of the area', async (_, { items, first, act }) => {
    await streamHeld(first, mixedAnswer(30_000));
    const page = await openChat(items);
    await useChatMode(page);
    await send(page, 'Write the report');
    await page.getByTestId('message-area').getByText(PART_ONE_END).waitFor();
    await startSampling(page);
    await act(page, () => live.standin.release());
    await page.getByText('The end of the answer.').waitFor({ state: 'attached', timeout: 60_000 });
    await sampleAfterEnd(page, 1000);
    const { distances } = await stopSampling(page);
    // Sizes seen as the answer grew: a busy machine lays out a few large steps.
    expect(distances.length).toBeGreaterThan(10);
    expect(Math.max(...distances)).toBeLessThanOrEqual(FOLLOW_GAP);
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
  }, 180_000);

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
