// A block of a long answer that is drawn only once it comes near the visible
// part of the message area; until then a placeholder of about its height.
import { useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { ScrollRootContext } from '../shared/scroll-root';

const AHEAD_PX = 800;
/** Height of a line of the answer's text. */
export const LINE_EM = 1.55;

/** Lines of markdown in `blocks`: the height a placeholder for them takes, in lines. */
export function lineCount(blocks: readonly string[]): number {
  return blocks.reduce((n, b) => n + b.split('\n').length, 0);
}

export function LazyBlock({ lines, children }: { lines: number; children: () => ReactNode }) {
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
  return <div ref={placeholder} aria-hidden="true" style={{ minHeight: `${Math.max(1, lines) * LINE_EM}em` }} />;
}
