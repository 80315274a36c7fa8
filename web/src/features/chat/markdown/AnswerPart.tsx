// A part of a streamed answer (answer-parts.ts). A settled part (all but
// the last) no longer changes: it is not drawn again as the answer grows,
// and the browser skips its layout and paint while it is out of view (its
// text can still be found in the page). Until it has been laid out once, it
// holds the height of its lines.
import { memo, type ReactNode } from 'react';
import { LINE_EM, lineCount } from './LazyBlock';

interface AnswerPartProps {
  blocks: readonly string[];
  /** First block and the block after the last. */
  start: number;
  end: number;
  settled: boolean;
  /** Changes when the blocks would be drawn differently (variant, sources). */
  drawKey: string;
  block: (index: number) => ReactNode;
}

function AnswerPartInner({ blocks, start, end, settled, block }: AnswerPartProps) {
  const children: ReactNode[] = [];
  for (let i = start; i < end; i++) children.push(block(i));
  if (!settled) return <div className="answer-part">{children}</div>;
  const lines = lineCount(blocks.slice(start, end));
  return (
    <div className="answer-part" data-settled="" style={{ containIntrinsicSize: `auto ${lines * LINE_EM}em` }}>
      {children}
    </div>
  );
}

/** A settled part's blocks are final: it is drawn again only when how it is drawn changes. */
export const AnswerPart = memo(
  AnswerPartInner,
  (prev, next) =>
    prev.settled &&
    next.settled &&
    prev.start === next.start &&
    prev.end === next.end &&
    prev.drawKey === next.drawKey,
);
