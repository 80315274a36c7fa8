// The messages of a far group as plain elements, built without React: a long
// conversation opens with hundreds of them, and the page makes them in a
// fraction of the time React takes for as many components. They look as the
// React ones do (UserBubble, PlainReply) and carry the same data attributes.
import type { ChatMessage } from '../../../store';
import { stripThinking } from './strip-thinking';
import { USER_BUBBLE_CLASS, USER_ROW_CLASS } from './UserBubble';

/**
 * A reply as text: one element. It never anchors the scroll position, since
 * it is replaced when drawn in full and an anchor that goes away would let
 * the reader's view jump.
 */
export const PLAIN_REPLY_CLASS = 'prose whitespace-pre-wrap break-words [overflow-anchor:none]';

function messageElement(message: ChatMessage): HTMLElement {
  const row = document.createElement('div');
  row.dataset.role = message.role === 'user' ? 'user' : 'assistant';
  row.dataset.messageId = message.id;
  if (message.role === 'user') {
    row.className = USER_ROW_CLASS;
    const bubble = row.appendChild(document.createElement('div'));
    bubble.className = USER_BUBBLE_CLASS;
    bubble.textContent = message.content;
  } else {
    row.dataset.plain = '';
    row.className = PLAIN_REPLY_CLASS;
    row.textContent = stripThinking(message.content);
  }
  return row;
}

/** Puts `messages` into `target` as text, in place of what it held. */
export function fillWithText(target: HTMLElement, messages: readonly ChatMessage[]): void {
  target.replaceChildren(...messages.map(messageElement));
}
