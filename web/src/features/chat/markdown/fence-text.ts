// Code fences read from a block's text without the markdown parser: a fence
// still streaming, and a long fence that is closed. Both are drawn in pieces
// of lines (OpenFence, LongFence) and show and copy as the parser's code block.

export const LINES_PER_PIECE = 32;

// Backtick fences whose info string holds no backtick; no indentation, and an
// info string without escapes or entities, so its first word is the language.
const OPENER = /^(`{3,}|~{3,})([^\n]*)$/;
const PLAIN_INFO = /^[^\\&]*$/;
const CLOSER = /^ {0,3}(`{3,}|~{3,})[ \t]*$/;

export interface FenceText {
  language?: string;
  /** The code as the parser gives it: its lines, each ending in a line feed. */
  code: string;
}

interface Opened {
  marker: string;
  language?: string;
  /** Everything after the opener's line feed; '' without one. */
  body: string;
}

function opened(block: string): Opened | null {
  if (block.includes('\r')) return null;
  const lineEnd = block.indexOf('\n');
  const opener = OPENER.exec(lineEnd < 0 ? block : block.slice(0, lineEnd));
  if (!opener) return null;
  const [, marker = '', rest = ''] = opener;
  const info = rest.trim();
  if ((marker.startsWith('`') && info.includes('`')) || !PLAIN_INFO.test(info)) return null;
  return { marker, language: info.split(/\s/)[0] || undefined, body: lineEnd < 0 ? '' : block.slice(lineEnd + 1) };
}

function codeOf(lines: string[]): string {
  return lines.map((line) => `${line}\n`).join('');
}

/** The parts of a block that is one unclosed fence from its first line; null for any other block. */
export function openFenceText(block: string): FenceText | null {
  const fence = opened(block);
  if (!fence) return null;
  // The last line feed ends the code; text after it is a line of its own.
  const lines = fence.body === '' ? [] : fence.body.replace(/\n$/, '').split('\n');
  return { language: fence.language, code: codeOf(lines) };
}

function closes(line: string, marker: string): boolean {
  const closer = CLOSER.exec(line)?.[1];
  return closer !== undefined && closer[0] === marker[0] && closer.length >= marker.length;
}

/**
 * The parts of a block that is exactly one closed fence longer than one piece
 * of lines; null for any other block (a short fence is left to the parser).
 */
export function longFenceText(block: string): FenceText | null {
  const fence = opened(block.replace(/\n+$/, ''));
  if (!fence) return null;
  const lines = fence.body.split('\n');
  const code = lines.slice(0, -1);
  if (code.length <= LINES_PER_PIECE || !closes(lines.at(-1) ?? '', fence.marker)) return null;
  if (code.some((line) => closes(line, fence.marker))) return null;
  return { language: fence.language, code: codeOf(code) };
}

/** The code cut into pieces of whole lines, as both fences draw it. */
export function codePieces(code: string): string[] {
  if (code === '') return [];
  const lines = code.split(/(?<=\n)/);
  const out: string[] = [];
  for (let i = 0; i < lines.length; i += LINES_PER_PIECE) out.push(lines.slice(i, i + LINES_PER_PIECE).join(''));
  return out;
}
