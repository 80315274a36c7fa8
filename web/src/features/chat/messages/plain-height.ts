// About how tall a reply's text is drawn, before it is laid out.
const LINE_PX = 22;
const CHARS_PER_LINE = 90;

/** About the drawn height of a reply's text, in pixels. */
export function plainHeight(text: string): number {
  let lines = 0;
  for (const line of text.split('\n')) lines += Math.max(1, Math.ceil(line.length / CHARS_PER_LINE));
  return 40 + lines * LINE_PX;
}
