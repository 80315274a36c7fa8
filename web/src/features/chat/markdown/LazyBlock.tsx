// Blocks of a long answer that are drawn only once they come near the visible
// part of the message area. Until then their text stands in for them as it
// came, so the browser's search finds it; the browser skips its layout and
// paint while it is out of view, holding about the height of its lines.
import { useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { ScrollRootContext } from '../shared/scroll-root';

const AHEAD_PX = 800;
/** Height of a line of the answer's text. */
export const LINE_EM = 1.55;

/** Lines of markdown in `blocks`: the height a placeholder for them takes, in lines. */
export function lineCount(blocks: readonly string[]): number {
  return blocks.reduce((n, b) => n + b.split('\n').length, 0);
}

interface LazyBlockProps {
  /** The blocks' markdown. */
  blocks: readonly string[];
  children: () => ReactNode;
}

export function LazyBlock({ blocks, children }: LazyBlockProps) {
  const root = useContext(ScrollRootContext);
  const placeholder = useRef<HTMLDivElement>(null);
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const target = placeholder.current;
    if (shown || !target) return undefined;
    if (typeof IntersectionObserver === 'undefined') {
      setShown(true);
      return undefined;
    }
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting)) setShown(true);
      },
      { root: root?.current ?? null, rootMargin: `${AHEAD_PX}px 0px ${AHEAD_PX}px 0px` },
    );
    observer.observe(target);
    return () => observer.disconnect();
  }, [shown, root]);
  if (shown) return <>{children()}</>;
  const height = `auto ${Math.max(1, lineCount(blocks)) * LINE_EM}em`;
  return (
    <div ref={placeholder} data-waiting="" style={{ contentVisibility: 'auto', containIntrinsicSize: height }}>
      {blocks.map((block, index) => (
        <p key={index} className="whitespace-pre-wrap">
          {block}
        </p>
      ))}
    </div>
  );
}
