// Groups the blocks of a streamed answer into parts. A settled part (every
// part but the last) is skipped by the browser's layout and paint while it
// is away from view, so a frame near the end of a long answer costs what one
// near its start does.
//
// A part lays out on its own: margins do not collapse across its edges. A
// part therefore starts only at a block whose first element has no top
// margin (a paragraph or a list), so the gap before it is the bottom margin
// of what precedes it, as it is without parts. A first block of another kind
// is drawn outside any part, and so are the blocks after it up to the second
// part.

/** Lines of markdown in a part at least; a part ends at the next block that may start one. */
export const PART_LINES = 80;

const LIST_OR_TEXT = /^(?:[-+*][ \t]|\d{1,9}[.)][ \t]|[\p{L}\p{N}*_"'([!])/u;
const THEMATIC_BREAK = /^ {0,3}([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
// A line of = or - under text makes that text a heading.
const UNDERLINE = /^ {0,3}(?:=+|-+)[ \t]*$/m;

/**
 * The block's first element is a paragraph or a list, whose top margin is
 * none. Only the block's lines before its first blank line decide it.
 */
export function startsFlush(block: string): boolean {
  const blank = /\n[ \t]*\n/.exec(block);
  const head = blank ? block.slice(0, blank.index) : block;
  const lines = head.split('\n', 2);
  const first = lines[0] ?? '';
  if (!LIST_OR_TEXT.test(first) || THEMATIC_BREAK.test(first)) return false;
  // A table's header may be the first line; a heading's underline, any.
  if (lines.some((line) => line.includes('|'))) return false;
  return !UNDERLINE.test(head);
}

export interface AnswerParts {
  /** Index of each part's first block. */
  starts: number[];
  /** Blocks before this index were looked at. */
  looked: number;
  /** Lines of the last part's blocks before the last one looked at. */
  lines: number;
  /**
   * The first part starts with a paragraph or a list, so it may be left out
   * of layout as the others are; undefined until its first block is final.
   */
  firstFlush?: boolean;
}

/** One part from block `first` on (blocks before it are drawn otherwise). */
export function firstPart(first = 0): AnswerParts {
  return { starts: [first], looked: first, lines: 0 };
}

/**
 * The parts once the answer has `blocks`, extending `parts` that were made
 * for an earlier, shorter form of the same answer. The last block is not
 * looked at while the answer grows: the lines that decide how a block starts
 * are final only once a block follows it, and so are the blocks before it.
 */
export function extendAnswerParts(parts: AnswerParts, blocks: readonly string[]): AnswerParts {
  const final = blocks.length - 1;
  if (parts.looked >= final) return parts;
  const next = { ...parts };
  for (let i = parts.looked; i < final; i++) {
    const block = blocks[i] ?? '';
    if (i === next.starts[0]) {
      next.firstFlush = startsFlush(block);
      continue;
    }
    // The block before is final by now: its lines count towards its part.
    next.lines += (blocks[i - 1] ?? '').split('\n').length;
    if (next.lines >= PART_LINES && startsFlush(block)) {
      next.starts = [...next.starts, i];
      next.lines = 0;
    }
  }
  next.looked = final;
  return next;
}
