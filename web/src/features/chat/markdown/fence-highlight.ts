// A long code fence highlighted in pieces of lines (LongFence): the
// highlighter's tree is cut where the plain pieces end, and a span that runs
// across a cut is repeated on both sides, so every piece draws on its own.
import type { Element, ElementContent } from 'hast';
import { LINES_PER_PIECE } from './fence-text';
import { highlightCode } from './language-detection';

export interface HighlightedFence {
  /** The code element's classes, as the parser's highlighted block has them. */
  className: string[];
  /** Each piece's highlighted lines; their texts are the plain pieces'. */
  pieces: ElementContent[][];
}

interface Open {
  from: Element;
  copy: Element;
}

/** Cuts highlighted code after every `lines` line feeds. */
export function cutIntoPieces(nodes: readonly ElementContent[], lines = LINES_PER_PIECE): ElementContent[][] {
  const pieces: ElementContent[][] = [];
  let piece: ElementContent[] = [];
  let open: Open[] = [];
  let count = 0;

  const add = (text: string, path: readonly Element[]) => {
    let same = 0;
    while (same < open.length && same < path.length && open[same]?.from === path[same]) same++;
    open = open.slice(0, same);
    for (let depth = same; depth < path.length; depth++) {
      const from = path[depth] as Element;
      const copy: Element = { type: 'element', tagName: from.tagName, properties: { ...from.properties }, children: [] };
      (open.at(-1)?.copy.children ?? piece).push(copy);
      open.push({ from, copy });
    }
    const into = open.at(-1)?.copy.children ?? piece;
    const last = into.at(-1);
    if (last?.type === 'text') last.value += text;
    else into.push({ type: 'text', value: text });
  };

  const walk = (nodes: readonly ElementContent[], path: readonly Element[]) => {
    for (const node of nodes) {
      if (node.type === 'element') {
        walk(node.children, [...path, node]);
        continue;
      }
      if (node.type !== 'text') continue;
      let rest = node.value;
      while (rest !== '') {
        const end = rest.indexOf('\n');
        if (end < 0) {
          add(rest, path);
          break;
        }
        add(rest.slice(0, end + 1), path);
        rest = rest.slice(end + 1);
        if (++count === lines) {
          pieces.push(piece);
          piece = [];
          open = [];
          count = 0;
        }
      }
    }
  };
  walk(nodes, []);
  if (piece.length > 0) pieces.push(piece);
  return pieces;
}

export function highlightFence(code: string, language?: string): HighlightedFence {
  const { className, children } = highlightCode(code, language);
  return { className, pieces: cutIntoPieces(children) };
}
