// A group of earlier messages of a long conversation, away from the visible
// part of the area. A reply there is its text alone, one element, until it
// comes near the view and is drawn in full; the reader's messages look the
// same either way. Out of view the browser neither styles, lays out nor
// paints the group, holding about the height of its lines, and its text is
// still found by the browser's search. A reply as text never anchors the
// scroll position: it is replaced when drawn in full, and an anchor that goes
// away would let the reader's view jump.
import { memo, type Ref } from 'react';
import type { ChatMessage } from '../../../store';
import { MessageView } from './MessageView';
import { sameMessage } from './message-types';
import { plainHeight } from './plain-height';
import { stripThinking } from './strip-thinking';
import { UserBubble } from './UserBubble';

/** The space between two messages of the list (its gap-4). */
const GAP_PX = 16;

interface FarMessagesProps {
  messages: readonly ChatMessage[];
  /** Replies drawn in full. */
  full: ReadonlySet<string>;
  /** Told when the group comes and goes, to watch how near the view it is. */
  watch: Ref<HTMLDivElement>;
}

function FarMessagesInner({ messages, full, watch }: FarMessagesProps) {
  let height = GAP_PX * (messages.length - 1);
  for (const message of messages) height += plainHeight(message);
  return (
    <div ref={watch} className="flex flex-col gap-4 [content-visibility:auto]" style={{ containIntrinsicSize: `auto ${height}px` }}>
      {messages.map((message) =>
        message.role === 'user' ? (
          <UserBubble key={message.id} id={message.id} content={message.content} />
        ) : full.has(message.id) ? (
          <MessageView key={message.id} message={message} />
        ) : (
          <div
            key={message.id}
            data-role="assistant"
            data-message-id={message.id}
            data-plain=""
            className="prose whitespace-pre-wrap break-words [overflow-anchor:none]"
          >
            {stripThinking(message.content)}
          </div>
        ),
      )}
    </div>
  );
}

function sameGroup(prev: FarMessagesProps, next: FarMessagesProps): boolean {
  if (prev.watch !== next.watch || prev.messages.length !== next.messages.length) return false;
  return prev.messages.every((message, i) => {
    const other = next.messages[i];
    return other !== undefined && sameMessage(message, other) && prev.full.has(message.id) === next.full.has(other.id);
  });
}

/** Drawn again only when one of its messages changes or is drawn in full. */
export const FarMessages = memo(FarMessagesInner, sameGroup);
