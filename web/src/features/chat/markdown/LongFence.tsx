// A long closed code fence, drawn without the markdown parser: in the same
// pieces of lines as while it streamed, plain at first. It is highlighted in
// the worker, and the highlighted pieces replace the plain ones a few per
// task, so no single task draws thousands of spans.
import { memo, useEffect, useMemo, useState, type ComponentType, type ReactNode } from 'react';
import type { Element, ElementContent } from 'hast';
import { codePieces, type FenceText } from './fence-text';
import type { HighlightedFence } from './fence-highlight';
import { useHighlightedFence } from './highlighted-fences';
import { Piece, type FrameProps } from './OpenFence';

const PIECES_PER_DRAW = 2;

function drawNodes(nodes: readonly ElementContent[]): ReactNode[] {
  return nodes.map((node, i) => {
    if (node.type === 'text') return node.value;
    if (node.type !== 'element') return null;
    const classes = node.properties.className;
    return (
      <span key={i} className={Array.isArray(classes) ? classes.join(' ') : undefined}>
        {drawNodes(node.children)}
      </span>
    );
  });
}

const HighlightedPiece = memo(function HighlightedPiece({ nodes }: { nodes: readonly ElementContent[] }) {
  return <span className="block">{drawNodes(nodes)}</span>;
});

export function LongFence({ fence, Frame }: { fence: FenceText; Frame: ComponentType<FrameProps> }) {
  const { language, code } = fence;
  const highlighted = useHighlightedFence(code, language);
  const [progress, setProgress] = useState<{ of?: HighlightedFence; shown: number }>({ shown: 0 });
  const shown = highlighted && progress.of === highlighted ? progress.shown : 0;
  const total = highlighted?.pieces.length ?? 0;
  useEffect(() => {
    if (!highlighted || shown >= total) return undefined;
    const timer = setTimeout(() => setProgress({ of: highlighted, shown: shown + PIECES_PER_DRAW }), 0);
    return () => clearTimeout(timer);
  }, [highlighted, shown, total]);

  const plain = useMemo(() => codePieces(code), [code]);
  const className = useMemo(
    () => (highlighted ? highlighted.className : language ? [`language-${language}`] : []),
    [highlighted, language],
  );
  // The frame reads the language and the text to copy from the syntax tree.
  const node = useMemo<Element>(
    () => ({
      type: 'element',
      tagName: 'pre',
      properties: {},
      children: [{ type: 'element', tagName: 'code', properties: { className }, children: [{ type: 'text', value: code }] }],
    }),
    [code, className],
  );
  return (
    <Frame node={node}>
      <code className={className.length > 0 ? className.join(' ') : undefined}>
        {plain.map((text, i) => {
          const nodes = i < shown ? highlighted?.pieces[i] : undefined;
          return nodes ? <HighlightedPiece key={i} nodes={nodes} /> : <Piece key={i} text={text} />;
        })}
      </code>
    </Frame>
  );
}
