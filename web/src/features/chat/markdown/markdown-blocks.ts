// Cuts markdown into top-level blocks that render the same on their own as
// inside the whole text. A growing answer then re-parses only its last block;
// the finished blocks before it keep their rendered output.
import { htmlBlockNames, htmlRawNames } from 'micromark-util-html-tag-name';

// A fence may open on a list item's first line, after its markers: its
// lines then belong to the item, indented to the item's text.
const FENCE = /^((?:[ \t]{0,3}(?:[-*+]|\d{1,9}[.)])[ \t]{1,4})*)[ \t]{0,3}(`{3,}|~{3,})/;
const CLOSING_FENCE = /^[ \t]{0,3}(`{3,}|~{3,})[ \t]*$/;
const MATH_FENCE = /^[ \t]{0,3}\$\$/;
// Definitions are visible across the whole document: cutting would break them.
const DEFINITION = /^[ \t]{0,3}\[[^\]\n]+\]:/m;
// A line that may continue the block before a blank line (list item, indented text).
const CONTINUES = /^(?:[ \t]|[-*+][ \t]|\d{1,9}[.)][ \t]|[-*+]$|\d{1,9}[.)]$)/;

// Raw HTML blocks, by the parser's own tag lists. Inside one, a fence or
// math marker is plain text. The first kinds run to their end marker, blank
// lines included; the others end at a blank line.
const HTML_TO_END_MARKER: ReadonlyArray<readonly [RegExp, RegExp]> = [
  [new RegExp(`^ {0,3}<(?:${htmlRawNames.join('|')})(?:\\s|>|$)`, 'i'), new RegExp(`</(?:${htmlRawNames.join('|')})>`, 'i')],
  [/^ {0,3}<!--/, /-->/],
  [/^ {0,3}<\?/, /\?>/],
  [/^ {0,3}<![A-Za-z]/, />/],
  [/^ {0,3}<!\[CDATA\[/, /\]\]>/],
];
const HTML_TO_BLANK = new RegExp(`^ {0,3}</?(?:${htmlBlockNames.join('|')})(?:\\s|/?>|$)`, 'i');
// A complete tag alone on its line, which starts a block only where no paragraph runs on.
const HTML_LONE_TAG =
  /^ {0,3}(?:<[A-Za-z][A-Za-z0-9-]*(?:\s+[A-Za-z_:][\w.:-]*(?:\s*=\s*(?:[^\s"'=<>`]+|'[^']*'|"[^"]*"))?)*\s*\/?>|<\/[A-Za-z][A-Za-z0-9-]*\s*>)\s*$/;

/**
 * How a raw HTML block that starts at `line` ends: at a line with its end
 * marker, at a blank line, or null when none starts (or it ends on this line).
 */
function htmlBlockEnd(line: string, startsBlock: boolean): RegExp | 'blank' | null {
  for (const [start, end] of HTML_TO_END_MARKER) {
    const opened = start.exec(line);
    if (opened) return end.test(line.slice(opened[0].length)) ? null : end;
  }
  if (HTML_TO_BLANK.test(line) || (startsBlock && HTML_LONE_TAG.test(line))) return 'blank';
  return null;
}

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
  // The open fence's marker, and the column its item's text starts at (0 outside lists).
  let fence: { marker: string; column: number } | null = null;
  let inMath = false;
  let html: RegExp | 'blank' | null = null;
  let sawBlank = false;

  for (const line of lines) {
    if (html instanceof RegExp) {
      current.push(line);
      if (html.test(line)) html = null;
      continue;
    }
    // A line left of the item's text ends the item, and the fence in it.
    if (fence !== null && (line.trim() === '' || indentOf(line) >= fence.column)) {
      current.push(line);
      const marker = CLOSING_FENCE.exec(line.slice(fence.column))?.[1];
      if (marker && marker[0] === fence.marker[0] && marker.length >= fence.marker.length) fence = null;
      continue;
    }
    fence = null;
    if (inMath) {
      current.push(line);
      if (MATH_FENCE.test(line)) inMath = false;
      continue;
    }
    if (line.trim() === '') {
      current.push(line);
      sawBlank = true;
      html = null;
      continue;
    }
    const startsBlock = sawBlank || !current.some((l) => l.trim() !== '');
    if (sawBlank && !CONTINUES.test(line) && current.some((l) => l.trim() !== '')) {
      blocks.push(current.join('\n'));
      current = [];
    }
    sawBlank = false;
    current.push(line);
    if (html === 'blank') continue;
    html = htmlBlockEnd(line, startsBlock);
    if (html !== null) continue;
    const opening = FENCE.exec(line);
    if (opening) fence = { marker: opening[2] ?? '', column: opening[1]?.length ?? 0 };
    else if (MATH_FENCE.test(line)) {
      const trimmed = line.trim();
      inMath = trimmed === '$$' || !trimmed.slice(2).includes('$$');
    }
  }
  blocks.push(current.join('\n'));
  return { blocks, openFence: fence !== null };
}

function indentOf(line: string): number {
  return line.length - line.trimStart().length;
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
