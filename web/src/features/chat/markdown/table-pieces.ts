// A long table cut into pieces of rows that render the same on their own: the
// rows of a table are parsed each on its own, so every piece is the header
// and delimiter lines followed by some of the rows. A growing table then
// parses only its last piece again.

export const ROWS_PER_PIECE = 8;

const ROW = /^ {0,3}\|/;
const DELIMITER = /^ {0,3}\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*$/;

function cells(line: string): number {
  return line.trim().replace(/^\|/, '').replace(/(?<!\\)\|$/, '').split(/(?<!\\)\|/).length;
}

export interface TablePieces {
  /** The header and delimiter lines. */
  head: string;
  /** The head followed by each piece's rows. */
  pieces: string[];
}

/** Pieces of a block that is one long table and nothing else; null for any other block. */
export function tablePieces(block: string): TablePieces | null {
  const lines = block.replace(/\n+$/, '').split('\n');
  if (lines.length - 2 <= ROWS_PER_PIECE) return null;
  const [header = '', delimiter = ''] = lines;
  if (!ROW.test(header) || !DELIMITER.test(delimiter) || cells(header) !== cells(delimiter)) return null;
  const rows = lines.slice(2);
  if (!rows.every((row) => ROW.test(row))) return null;
  const head = `${header}\n${delimiter}`;
  const pieces: string[] = [];
  for (let i = 0; i < rows.length; i += ROWS_PER_PIECE) pieces.push(`${head}\n${rows.slice(i, i + ROWS_PER_PIECE).join('\n')}`);
  return { head, pieces };
}
