// A long answer streamed into the chat: drawn in parts that the browser may
// skip out of view, it must lay out exactly as the same answer opened later,
// and its text out of view must still be found by the browser's search.
// Nothing of it vanishes as it starts and ends, beside a long history or as
// another long conversation is opened.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { scriptAnswer, send, storedConversations, textChunk, useChatMode, useChatSuite, waitIdle, type AnswerChunk as Chunk } from './chat-support';
import { replyFalls, stopWatchingChat, watchChat } from './support/chat-states';
import { pieces } from './support/mixed-answer';

const section = (n: number) =>
  [
    `## Finding ${n}`,
    `The measurements of finding ${n} agree with the **survey**; see the table and the code.`,
    `| metric | before | after |\n|---|---|---|\n| latency | ${n * 3} ms | ${n * 2} ms |`,
    `\`\`\`ts\nexport const score${n} = (v: number[]) => v.length;\n\`\`\``,
    '$$\n\\frac{1}{n} \\sum_i x_i\n$$',
    `1. First point of ${n}\n2. Second point`,
    `Closing words of finding ${n}.`,
  ].join('\n\n');
/** A bound for what the page does in its own time (a frame, the highlighting worker), generous for a busy machine. */
const soon = { timeout: 20_000 };
const answer = `Here is the report.\n\n${Array.from({ length: 30 }, (_, n) => section(n)).join('\n\n')}`;

/** Each block's offset and height within the reply, every part drawn. */
async function replyLayout(page: Page): Promise<string[]> {
  const area = page.getByTestId('message-area');
  // Every earlier piece of the reply comes near once, so none is a placeholder or skipped.
  for (let top = 0; ; top += 400) {
    const end = await area.evaluate((e, y) => {
      e.scrollTo({ top: y, behavior: 'instant' });
      return y >= e.scrollHeight - e.clientHeight;
    }, top);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    if (end) break;
  }
  return page.evaluate(() => {
    const prose = Array.from(document.querySelectorAll('[data-role="assistant"] .prose')).at(-1);
    if (!prose) return [];
    const origin = prose.getBoundingClientRect().top;
    return Array.from(prose.children)
      .flatMap((el) => (el.classList.contains('answer-part') ? Array.from(el.children) : [el]))
      .map((el) => {
        const box = el.getBoundingClientRect();
        return `${el.tagName} ${Math.round(box.top - origin)} ${Math.round(box.height)}`;
      });
  });
}

/** Sentences `from` to `to`, numbered, six to a paragraph: the highest number shown tells how much of the answer is on screen. */
function numberedSentences(from: number, to: number): string {
  const paragraphs: string[] = [];
  for (let first = from; first <= to; first += 6) {
    const count = Math.min(6, to - first + 1);
    paragraphs.push(Array.from({ length: count }, (_, k) => `Sentence ${first + k} of the answer.`).join(' '));
  }
  return paragraphs.join('\n\n');
}

/** Stored messages have ids that start with this; a streamed reply's id is the page's own. */
const STORED = 'kept-';

/** A stored conversation of `count` messages: questions, and replies of about `chars` characters of prose. */
function storedChat(id: string, title: string, count: number, chars: number) {
  const prose = (n: number) => `Reply ${n} goes over the **figures** of part ${n} once more. `.repeat(Math.ceil(chars / 60));
  const messages = Array.from({ length: count }, (_, i) => {
    const role = i % 2 === 0 ? 'user' : 'assistant';
    return { id: `${STORED}${id}-${i}`, role, content: role === 'user' ? `Question ${i}` : prose(i), timestamp: i + 1 };
  });
  return { id, title, createdAt: 1, updatedAt: 2 + count, model: 'default', messages };
}

function storageWith(activeId: string, ...chats: Array<ReturnType<typeof storedChat>>): Record<string, string> {
  const conversations = Object.fromEntries(chats.map((chat) => [chat.id, chat]));
  return { 'Kavelund-conversations': JSON.stringify({ version: 1, activeId, conversations }) };
}

/** Sentences 1 to `count` in 32-character pieces 4 ms apart, then the pieces of `ending`. */
function numberedChunks(count: number, ending: Chunk[]): Chunk[] {
  return [...pieces(numberedSentences(1, count), 32).map((piece): Chunk => [4, textChunk(piece)]), ...ending];
}

describe('a long streamed answer', () => {
  const { live, openChat } = useChatSuite();
  /** The next answer arrives in 200-character pieces, `gapMs` apart, the second once `sendAndDrawStart` released it. */
  const streamNext = (text: string, gapMs: number) =>
    scriptAnswer(live.standin, [
      ...(text.match(/[\s\S]{1,200}/g) ?? []).map((piece, i): Chunk => [i === 1 ? 'release' : gapMs, textChunk(piece)]),
      [0, 'data: [DONE]\n\n'],
    ]);
  /** Sends the question and lets the answer go on once its first words are drawn: it is drawn while it grows, however busy the machine. */
  const sendAndDrawStart = async (page: Page, question: string, firstWords: string) => {
    await send(page, question);
    await page.getByText(firstWords).waitFor();
    await live.standin.release();
  };
  /** The chat in chat mode, beside an earlier reply, so the markdown renderer is ready before the answer starts. */
  const openWithMarkdownReady = async () => {
    const earlier = {
      id: 'earlier',
      title: 'Earlier',
      createdAt: 1,
      updatedAt: 2,
      model: 'default',
      messages: [
        { id: 'q', role: 'user', content: 'Hello', timestamp: 1 },
        { id: 'a', role: 'assistant', content: '**Hello** back.', timestamp: 2 },
      ],
    };
    const stored = { version: 1, activeId: 'earlier', conversations: { earlier } };
    const page = await openChat({ 'Kavelund-conversations': JSON.stringify(stored) });
    await page.locator('[data-role="assistant"] strong').waitFor();
    await useChatMode(page);
    return page;
  };

  const answerWith = (chunks: Chunk[]) => scriptAnswer(live.standin, chunks);

  it('shows the question and the answer from the send to the end of the stream beside a long history', async () => {
    const question = 'Count to 600';
    await answerWith(numberedChunks(600, [[0, 'data: [DONE]\n\n']]));
    const page = await openChat(storageWith('long', storedChat('long', 'Long chat', 400, 3000)));
    await useChatMode(page);
    await page.locator(`[data-message-id="${STORED}long-399"] strong`).first().waitFor(soon);
    await watchChat(page, question, STORED);
    await send(page, question);
    await waitIdle(page);
    await page.getByText('Sentence 600 of').waitFor({ state: 'attached' });
    const states = await stopWatchingChat(page);
    // Once typed, the question stands in the input or in the list in every state: it moves in one change.
    const typed = states.findIndex((state) => state.typed);
    expect(typed).toBeGreaterThanOrEqual(0);
    expect(states.slice(typed).filter((state) => !state.typed && !state.asked)).toEqual([]);
    expect(replyFalls(states)).toEqual([]);
    expect(states.at(-1)).toMatchObject({ idle: true, reply: 600 });
  }, 120_000);

  // The other conversation is chosen in the task that stores the reply's
  // final copy: before anything of that write is drawn, or right after the
  // ending is drawn. Either way the list still shows this conversation until
  // the other one is drawn in the background.
  it.each([
    ['as the final copy of the reply is stored', false],
    ['as the end of the reply is drawn', true],
  ])('never shows less of the answer when another long conversation is opened %s', async (_, afterDrawn) => {
    const question = 'Count to 600';
    await answerWith(numberedChunks(600, [[0, 'data: [DONE]\n\n']]));
    const short = { ...storedChat('short', 'Short chat', 2, 200), updatedAt: 1_000 };
    const page = await openChat(storageWith('short', short, storedChat('other', 'Other chat', 400, 2000)));
    await page.getByTestId('conversation-list').getByText('Other chat').waitFor();
    await useChatMode(page);
    await page.evaluate((later) => {
      const setItem = Storage.prototype.setItem;
      let chosen = false;
      Storage.prototype.setItem = function (key: string, value: string) {
        setItem.call(this, key, value);
        // Only the ending's write carries the reply's figures.
        if (chosen || key !== 'Kavelund-conversations' || !value.includes('"telemetry"')) return;
        chosen = true;
        const other = Array.from(document.querySelectorAll('[data-testid="conversation-list"] button')).find((button) =>
          button.textContent?.includes('Other chat'),
        ) as HTMLElement;
        if (!later) {
          queueMicrotask(() => other.click());
          return;
        }
        // The page draws the write in this task's microtasks; the first change it makes calls this.
        const drawn = new MutationObserver(() => {
          drawn.disconnect();
          other.click();
        });
        drawn.observe(document.body, { subtree: true, childList: true, characterData: true });
      };
    }, afterDrawn);
    // With the clock standing still the store keeps its first copy of the
    // reply until the ending's write: what the list holds is far behind the
    // text drawn from memory, as when writes beside a long history are slow.
    await page.clock.setFixedTime(Date.now());
    await watchChat(page, question, STORED);
    await send(page, question);
    await page.locator(`[data-message-id="${STORED}other-0"]`).waitFor({ state: 'attached', timeout: 60_000 });
    await waitIdle(page);
    const states = await stopWatchingChat(page);
    // The case happened: the stream ended while its reply was still on screen.
    expect(states.some((state) => state.idle && state.reply !== null)).toBe(true);
    expect(replyFalls(states)).toEqual([]);
    expect((await storedConversations(page)).short?.messages.at(-1)?.content).toMatch(/Sentence 600 of the answer\.$/);
  }, 120_000);

  it('lays out as the same answer opened later, and its text out of view is found', async () => {
    await streamNext(answer, 40);
    const page = await openWithMarkdownReady();
    await sendAndDrawStart(page, 'Write the long report', 'Here is the report.');
    await waitIdle(page);
    await page.getByText('Closing words of finding 29.').waitFor();
    const settled = page.locator('.answer-part[data-settled]');
    expect(await settled.count()).toBeGreaterThan(0);

    // At the end, the first part is out of view and skipped; the search still finds its text and shows it.
    const area = page.getByTestId('message-area');
    await area.evaluate((e) => e.scrollTo({ top: e.scrollHeight, behavior: 'instant' }));
    const heading = (await settled.first().locator('h2').first().textContent()) ?? '';
    const skipped = () => settled.first().locator('h2').first().evaluate((h) => !h.checkVisibility({ contentVisibilityAuto: true }));
    await expect.poll(skipped, soon).toBe(true);
    // The page's own find (not in the standard typings) searches as the browser's find bar does.
    const find = (text: string) => {
      (document.activeElement as HTMLElement | null)?.blur();
      getSelection()?.removeAllRanges();
      return (window as unknown as { find(text: string): boolean }).find(text);
    };
    expect(await page.evaluate(find, heading)).toBe(true);
    expect(await page.evaluate(() => getSelection()?.anchorNode?.parentElement?.closest('.answer-part[data-settled]') !== null)).toBe(true);
    await expect.poll(skipped, soon).toBe(false);

    const streamed = await replyLayout(page);
    await page.reload();
    await page.getByText('Closing words of finding 29.').waitFor({ state: 'attached' });
    expect(await page.locator('.answer-part').count()).toBe(0);
    expect(await replyLayout(page)).toEqual(streamed);
    // Two walks through the long reply a frame at a time: minutes on a busy machine.
  }, 180_000);

  it('keeps a settled part wider than the column reachable by scrolling sideways', async () => {
    const wide = `W${'x'.repeat(400)}end`;
    const lines = Array.from({ length: 90 }, (_, i) => `- point ${i}`).join('\n');
    const text = `Opening words.\n\n| cell |\n|---|\n| ${wide} |\n\n${lines}\n\nThe next section.\n\nClosing words.`;
    await streamNext(text, 20);
    const page = await openWithMarkdownReady();
    await sendAndDrawStart(page, 'A wide table', 'Opening words.');
    await waitIdle(page);
    await page.getByText('Closing words.').waitFor();
    const part = page.locator('.answer-part[data-settled]', { hasText: 'xxxend' });
    const reach = await part.evaluate((e) => {
      e.scrollIntoView({ block: 'start', behavior: 'instant' });
      e.scrollLeft = e.scrollWidth;
      const word = Array.from(e.querySelectorAll('td')).find((td) => td.textContent?.endsWith('end'));
      return { word: word?.getBoundingClientRect().right ?? Infinity, part: e.getBoundingClientRect().right, scrolled: e.scrollLeft };
    });
    expect(reach.scrolled).toBeGreaterThan(0);
    expect(reach.word).toBeLessThanOrEqual(reach.part + 1);
  });

  it('highlights a long listing without a language in the worker, in every piece, and keeps its text', async () => {
    const listing = Array.from({ length: 120 }, (_, i) => `def step_${i}(x):\n    return x * ${i}  # step ${i}`).join('\n');
    await streamNext(`The listing:\n\n\`\`\`\n${listing}\n\`\`\`\n\nClosing words.`, 20);
    const page = await openWithMarkdownReady();
    const warnings: string[] = [];
    page.on('console', (message) => warnings.push(message.text()));
    await sendAndDrawStart(page, 'A long listing', 'The listing:');
    await waitIdle(page);
    await page.getByText('Closing words.').waitFor();
    const code = page.locator('[data-role="assistant"] pre code').last();
    await expect.poll(() => code.getAttribute('class'), soon).toBe('hljs language-python');
    const pieces = code.locator(':scope > span.block');
    await expect.poll(() => pieces.evaluateAll((all) => all.every((piece) => piece.querySelector('.hljs-keyword'))), soon).toBe(true);
    expect(await pieces.count()).toBe(8);
    expect(await code.textContent()).toBe(`${listing}\n`);
    expect(await page.locator('.code-block-wrapper span.font-mono').last().textContent()).toBe('python');
    expect(warnings.filter((w) => w.includes('no worker'))).toEqual([]);
    // Waiting for its colours, the block was laid out as it is now: nothing below it moved when they came.
    const heights = await code.evaluate((e) => {
      const highlighted = e.getBoundingClientRect().height;
      e.classList.remove('hljs');
      const plain = e.getBoundingClientRect().height;
      e.classList.add('hljs');
      return { highlighted, plain };
    });
    expect(heights.plain).toBe(heights.highlighted);
  });
});
