// A code fence that is still streaming, drawn without the markdown renderer:
// its text in pieces of lines, each piece a block of its own. A piece that is
// full no longer changes, so each frame parses nothing and the browser lays
// out only the last piece again, however long the listing grows. The result
// shows and copies as the renderer's plain code block does.
import { memo, useMemo, type ComponentType, type ReactNode } from 'react';
import type { Element } from 'hast';
import { codePieces, type FenceText } from './fence-text';

export const Piece = memo(function Piece({ text }: { text: string }) {
  return <span className="block">{text}</span>;
});

export interface FrameProps {
  node?: Element;
  children?: ReactNode;
}

export function OpenFence({ fence, Frame }: { fence: FenceText; Frame: ComponentType<FrameProps> }) {
  const { language, code } = fence;
  // The frame reads the language and the text to copy from the syntax tree.
  const node = useMemo<Element>(() => {
    const properties = language ? { className: [`language-${language}`] } : {};
    const text = code === '' ? [] : [{ type: 'text' as const, value: code }];
    return { type: 'element', tagName: 'pre', properties: {}, children: [{ type: 'element', tagName: 'code', properties, children: text }] };
  }, [language, code]);
  return (
    <Frame node={node}>
      <code className={language ? `language-${language}` : undefined}>
        {codePieces(code).map((piece, i) => (
          <Piece key={i} text={piece} />
        ))}
      </code>
    </Frame>
  );
}
