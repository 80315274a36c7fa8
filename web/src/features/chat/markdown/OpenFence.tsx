// A code fence that is still streaming, drawn without the markdown renderer:
// its text in pieces of lines, each piece a block of its own. A piece that is
// full no longer changes, so each frame parses nothing and the browser lays
// out only the last piece again, however long the listing grows. The result
// shows and copies as the renderer's plain code block does.
import { memo, useMemo, type ComponentType, type ReactNode } from 'react';
import type { Element } from 'hast';

export const LINES_PER_PIECE = 32;

// Backtick fences whose info string holds no backtick; no indentation, and an
// info string without escapes or entities, so its first word is the language.
const OPENER = /^(`{3,}|~{3,})([^\n]*)$/;
const PLAIN_INFO = /^[^\\&]*$/;

export interface OpenFenceText {
  language?: string;
  /** The code as the renderer gives it: its lines, each ending in a line feed. */
  code: string;
}

/** The parts of a block that is one unclosed fence from its first line; null for any other block. */
export function openFenceText(block: string): OpenFenceText | null {
  if (block.includes('\r')) return null;
  const lineEnd = block.indexOf('\n');
  const opener = OPENER.exec(lineEnd < 0 ? block : block.slice(0, lineEnd));
  if (!opener) return null;
  const [, marker = '', rest = ''] = opener;
  const info = rest.trim();
  if ((marker.startsWith('`') && info.includes('`')) || !PLAIN_INFO.test(info)) return null;
  const language = info.split(/\s/)[0] || undefined;
  // The last line feed ends the code; text after it is a line of its own.
  const body = lineEnd < 0 ? '' : block.slice(lineEnd + 1);
  const lines = body === '' ? [] : body.replace(/\n$/, '').split('\n');
  return { language, code: lines.map((line) => `${line}\n`).join('') };
}

function pieces(code: string): string[] {
  if (code === '') return [];
  const lines = code.split(/(?<=\n)/);
  const out: string[] = [];
  for (let i = 0; i < lines.length; i += LINES_PER_PIECE) out.push(lines.slice(i, i + LINES_PER_PIECE).join(''));
  return out;
}

const Piece = memo(function Piece({ text }: { text: string }) {
  return <span className="block">{text}</span>;
});

interface FrameProps {
  node?: Element;
  children?: ReactNode;
}

export function OpenFence({ fence, Frame }: { fence: OpenFenceText; Frame: ComponentType<FrameProps> }) {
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
        {pieces(code).map((piece, i) => (
          <Piece key={i} text={piece} />
        ))}
      </code>
    </Frame>
  );
}
