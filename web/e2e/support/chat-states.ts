// What the chat shows, read after every change to the page: a mutation
// observer runs once the page's own work of a task is done, so it sees every
// state a frame could paint (and states a frame would not), however fast or
// slow the machine paints.
import type { Page } from 'playwright-core';

export interface ChatState {
  /** The input is free again: the stream has ended. */
  idle: boolean;
  /** The question still stands in the input. */
  typed: boolean;
  /** The question is the last one in the message list. */
  asked: boolean;
  /** The highest "Sentence <n> of" of the newest reply; null while the newest reply shown is a stored one. */
  reply: number | null;
}

/**
 * Reads the chat until `stopWatchingChat`: `question` is the text sent, and a
 * reply whose id starts with `storedPrefix` counts as stored, not streamed.
 */
export async function watchChat(page: Page, question: string, storedPrefix: string): Promise<void> {
  await page.evaluate(
    ([asked, stored]) => {
      const area = document.querySelector('[data-testid="message-area"]') as HTMLElement;
      const states: ChatState[] = [];
      const read = () => {
        const box = document.querySelector('textarea');
        const users = area.querySelectorAll('[data-role="user"]');
        const replies = area.querySelectorAll('[data-role="assistant"]');
        const newest = replies[replies.length - 1];
        let reply: number | null = null;
        if (newest && !newest.getAttribute('data-message-id')?.startsWith(stored)) {
          // The sentences come in order: the last one shown whole is the highest.
          // A growing reply may end inside one ("Sentence 12" of "Sentence 125 of").
          const text = newest.textContent ?? '';
          let at = text.lastIndexOf('Sentence ');
          let whole: RegExpExecArray | null = null;
          while (at >= 0 && !(whole = /^Sentence (\d+) of/.exec(text.slice(at, at + 24)))) {
            at = at === 0 ? -1 : text.lastIndexOf('Sentence ', at - 1);
          }
          reply = whole ? Number(whole[1]) : 0;
        }
        states.push({
          idle: box !== null && !box.disabled,
          typed: box?.value === asked,
          asked: users[users.length - 1]?.textContent === asked,
          reply,
        });
      };
      const observer = new MutationObserver(read);
      observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
      read();
      Object.assign(window, {
        __stopWatchingChat: () => {
          observer.disconnect();
          read();
          return states;
        },
      });
    },
    [question, storedPrefix] as const,
  );
}

export function stopWatchingChat(page: Page): Promise<ChatState[]> {
  return page.evaluate(() => (window as unknown as { __stopWatchingChat(): ChatState[] }).__stopWatchingChat());
}

/** Each time the streamed reply showed a lower sentence than in the state before it where it was shown. */
export function replyFalls(states: readonly ChatState[]): string[] {
  let before = 0;
  const falls: string[] = [];
  for (const { reply } of states) {
    if (reply === null) continue;
    if (reply < before) falls.push(`${before} -> ${reply}`);
    before = reply;
  }
  return falls;
}
