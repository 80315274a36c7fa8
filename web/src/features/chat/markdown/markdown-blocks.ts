// Cuts markdown into top-level blocks that render the same on their own as
// inside the whole text. A growing answer then re-parses only its last block;
// the finished blocks before it keep their rendered output.

const FENCE = /^[ \t]{0,3}(`{3,}|~{3,})/;
const MATH_FENCE = /^[ \t]{0,3}\$\$/;
// Definitions are visible across the whole document: cutting would break them.
const DEFINITION = /^[ \t]{0,3}\[[^\]\n]+\]:/m;
// A line that may continue the block before a blank line (list item, indented text).
const CONTINUES = /^(?:[ \t]|[-*+][ \t]|\d{1,9}[.)][ \t]|[-*+]$|\d{1,9}[.)]$)/;

export interface MarkdownBlocks {
  blocks: string[];
  /** The text ends inside a code fence that is not closed yet. */
  openFence: boolean;
}

export function splitMarkdownBlocks(text: string): string[] {
  return scanMarkdownBlocks(text).blocks;
}

export function scanMarkdownBlocks(text: string): MarkdownBlocks {
  if (DEFINITION.test(text)) return { blocks: [text], openFence: false };
  const lines = text.split('\n');
  const blocks: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  let inMath = false;
  let sawBlank = false;

  for (const line of lines) {
    if (fence !== null) {
      current.push(line);
      const marker = FENCE.exec(line)?.[1];
      if (marker && marker[0] === fence[0] && marker.length >= fence.length && line.trim() === marker) fence = null;
      continue;
    }
    if (inMath) {
      current.push(line);
      if (MATH_FENCE.test(line)) inMath = false;
      continue;
    }
    if (line.trim() === '') {
      current.push(line);
      sawBlank = true;
      continue;
    }
    if (sawBlank && !CONTINUES.test(line) && current.some((l) => l.trim() !== '')) {
      blocks.push(current.join('\n'));
      current = [];
    }
    sawBlank = false;
    current.push(line);
    const marker = FENCE.exec(line)?.[1];
    if (marker) fence = marker;
    else if (MATH_FENCE.test(line)) {
      const trimmed = line.trim();
      inMath = trimmed === '$$' || !trimmed.slice(2).includes('$$');
    }
  }
  blocks.push(current.join('\n'));
  return { blocks, openFence: fence !== null };
}

/**
 * The blocks of `text` when it is `previous.text` with more appended, as a
 * streamed answer grows: only the last two blocks and what follows them are
 * scanned again, so a frame's work does not grow with the length of the
 * answer. (The last block's first line may still be growing, and whether it
 * starts a block of its own or continues the one before depends on it; the
 * blocks before those two are final.) Any other text is scanned whole.
 */
export function scanGrownMarkdownBlocks(previous: { text: string; scan: MarkdownBlocks } | null, text: string): MarkdownBlocks {
  const before = previous?.scan.blocks;
  if (!previous || !before || before.length < 3 || !text.startsWith(previous.text)) return scanMarkdownBlocks(text);
  const rescanned = (before[before.length - 2] ?? '').length + 1 + (before[before.length - 1] ?? '').length;
  const tail = scanMarkdownBlocks(text.slice(previous.text.length - rescanned));
  // A definition in the new text is visible across the whole document: it cannot be cut.
  if (tail.blocks.length === 1 && DEFINITION.test(tail.blocks[0] ?? '')) return scanMarkdownBlocks(text);
  return { blocks: [...before.slice(0, -2), ...tail.blocks], openFence: tail.openFence };
}
