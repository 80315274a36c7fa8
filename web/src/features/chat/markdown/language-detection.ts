// Guesses the language of a code block that names none, the way the message
// pipeline's highlighter does: every grammar of its common set is tried on the
// whole text and the best match wins. That costs seconds on a long listing, so
// the page runs it in a worker (language-worker.ts) and here only without one.
import type { Element, Root } from 'hast';
import rehypeHighlight from 'rehype-highlight';

const highlight = rehypeHighlight({ detect: true });

/** The detected language's name, or null when no grammar recognises the text. */
export function detectLanguage(text: string): string | null {
  const code: Element = { type: 'element', tagName: 'code', properties: {}, children: [{ type: 'text', value: text }] };
  const tree: Root = {
    type: 'root',
    children: [{ type: 'element', tagName: 'pre', properties: {}, children: [code] }],
  };
  (highlight as unknown as (tree: Root) => void)(tree);
  const classes = code.properties.className;
  for (const name of Array.isArray(classes) ? classes : []) {
    const match = /^language-(.+)$/.exec(String(name));
    if (match?.[1]) return match[1];
  }
  return null;
}
