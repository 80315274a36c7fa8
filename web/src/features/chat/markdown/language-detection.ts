// Highlights code the way the message pipeline's highlighter does, guessing the
// language when the code names none: every grammar of its common set is tried
// on the whole text and the best match wins. That costs seconds on a long
// listing, so the page runs it in a worker (code-worker.ts) and here only
// without one.
import type { Element, ElementContent, Root } from 'hast';
import rehypeHighlight from 'rehype-highlight';

const highlight = rehypeHighlight({ detect: true }) as unknown as (tree: Root, file: { message: () => void }) => void;
// A language the highlighter does not know leaves the code as it is.
const quietFile = { message: () => undefined };

export interface HighlightedCode {
  /** The code element's classes: the highlighter's own and the language's. */
  className: string[];
  children: ElementContent[];
}

/** The code's highlighted syntax tree; `language` as named by the fence, if any. */
export function highlightCode(code: string, language?: string): HighlightedCode {
  const element: Element = {
    type: 'element',
    tagName: 'code',
    properties: language ? { className: [`language-${language}`] } : {},
    children: code === '' ? [] : [{ type: 'text', value: code }],
  };
  highlight({ type: 'root', children: [{ type: 'element', tagName: 'pre', properties: {}, children: [element] }] }, quietFile);
  const classes = element.properties.className;
  return { className: Array.isArray(classes) ? classes.map(String) : [], children: element.children };
}

/** The detected language's name, or null when no grammar recognises the text. */
export function detectLanguage(text: string): string | null {
  for (const name of highlightCode(text).className) {
    const match = /^language-(.+)$/.exec(name);
    if (match?.[1]) return match[1];
  }
  return null;
}
