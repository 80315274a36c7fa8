// A reply away from the visible part of a long conversation: its text only,
// readable and found by the browser's search, until it comes near enough to
// be drawn in full (markdown, cards, footer). Out of view the browser skips
// its layout and paint, holding about the height of its lines. The browser
// never anchors the scroll position to it: it is replaced when drawn in full,
// and an anchor that goes away would let the reader's view jump.
import { memo } from 'react';
import { PlainText } from '../markdown/MessageMarkdown';
import { plainHeight } from './plain-height';
import { stripThinking } from './strip-thinking';

export const PlainReply = memo(function PlainReply({ id, content }: { id: string; content: string }) {
  return (
    <div
      data-role="assistant"
      data-message-id={id}
      data-plain=""
      style={{ overflowAnchor: 'none', contentVisibility: 'auto', containIntrinsicSize: `auto ${plainHeight(content)}px` }}
    >
      <PlainText text={stripThinking(content)} />
    </div>
  );
});
