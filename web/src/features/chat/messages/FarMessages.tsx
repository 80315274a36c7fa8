// A group of earlier messages of a long conversation, away from the visible
// part of the area. Out of view the browser neither styles, lays out nor
// paints the group, holding about the height of its lines, and its text is
// still found by the browser's search. Until it comes near the view, the
// group is plain elements made outside React (far-text.ts); from then on
// React draws it, each reply as text until drawn in full, the reader's
// messages as their bubbles either way.
import { memo, useLayoutEffect, useRef, type Ref } from 'react';
import type { ChatMessage } from '../../../store';
import { fillWithText, PLAIN_REPLY_CLASS } from './far-text';
import { MessageView } from './MessageView';
import { sameMessage } from './message-types';
import { plainHeight } from './plain-height';
import { stripThinking } from './strip-thinking';
import { UserBubble } from './UserBubble';

/** The space between two messages of the list (its gap-4). */
const GAP_PX = 16;

interface FarMessagesProps {
  /** The index of its first message in the conversation. */
  start: number;
  /** Drawn by React, as it came near the view. */
  drawn: boolean;
  messages: readonly ChatMessage[];
  /** Replies drawn in full. */
  full: ReadonlySet<string>;
  /** Told when the group comes and goes, to watch how near the view it is. */
  watch: Ref<HTMLDivElement>;
}

/** The messages as text, in a box that takes no part in the layout. */
function TextOnly({ messages }: { messages: readonly ChatMessage[] }) {
  const box = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (box.current) fillWithText(box.current, messages);
  }, [messages]);
  return <div ref={box} className="contents" />;
}

function Drawn({ messages, full }: { messages: readonly ChatMessage[]; full: ReadonlySet<string> }) {
  return messages.map((message) =>
    message.role === 'user' ? (
      <UserBubble key={message.id} id={message.id} content={message.content} />
    ) : full.has(message.id) ? (
      <MessageView key={message.id} message={message} />
    ) : (
      <div key={message.id} data-role="assistant" data-message-id={message.id} data-plain="" className={PLAIN_REPLY_CLASS}>
        {stripThinking(message.content)}
      </div>
    ),
  );
}

function FarMessagesInner({ start, drawn, messages, full, watch }: FarMessagesProps) {
  let height = GAP_PX * (messages.length - 1);
  for (const message of messages) height += plainHeight(message);
  const byReact = drawn || messages.some((message) => full.has(message.id));
  return (
    <div
      ref={watch}
      data-group={start}
      data-drawn={byReact ? '' : undefined}
      className="flex flex-col gap-4 [content-visibility:auto]"
      style={{ containIntrinsicSize: `auto ${height}px` }}
    >
      {byReact ? <Drawn messages={messages} full={full} /> : <TextOnly messages={messages} />}
    </div>
  );
}

function sameGroup(prev: FarMessagesProps, next: FarMessagesProps): boolean {
  if (prev.watch !== next.watch || prev.drawn !== next.drawn || prev.start !== next.start) return false;
  if (prev.messages.length !== next.messages.length) return false;
  return prev.messages.every((message, i) => {
    const other = next.messages[i];
    return other !== undefined && sameMessage(message, other) && prev.full.has(message.id) === next.full.has(other.id);
  });
}

/** Drawn again only when one of its messages changes or is drawn in full. */
export const FarMessages = memo(FarMessagesInner, sameGroup);
