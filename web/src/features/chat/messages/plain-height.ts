// About how tall a message is drawn, before it is laid out. Called for every
// message of a long conversation as it opens: lines are counted without
// splitting the text.

interface TextBox {
  paddingPx: number;
  linePx: number;
  charsPerLine: number;
}

/** A reply's text with the space around its paragraphs; the reader's bubble. */
const REPLY: TextBox = { paddingPx: 40, linePx: 22, charsPerLine: 90 };
const BUBBLE: TextBox = { paddingPx: 20, linePx: 23, charsPerLine: 80 };

function textHeight(text: string, box: TextBox): number {
  let lines = 0;
  let start = 0;
  for (;;) {
    const end = text.indexOf('\n', start);
    const length = (end < 0 ? text.length : end) - start;
    lines += Math.max(1, Math.ceil(length / box.charsPerLine));
    if (end < 0) break;
    start = end + 1;
  }
  return box.paddingPx + lines * box.linePx;
}

/** About the drawn height of a message, in pixels. */
export function plainHeight(message: { role: string; content: string }): number {
  return textHeight(message.content, message.role === 'user' ? BUBBLE : REPLY);
}
