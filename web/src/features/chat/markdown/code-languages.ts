// Languages of code blocks that name none. Guessing one tries every grammar on
// the whole text, seconds for a long listing, so it runs in a worker: the
// block shows as plain text until the answer comes, then is highlighted once
// with that language. Answers are kept by text, so a block drawn again (a
// finished message, a conversation opened again) is highlighted at once.
import type { Element, Root } from 'hast';
import { textOf } from './hast-text';
import { detectLanguage } from './language-detection';
import { WorkerAnswers } from './worker-answers';

const known = new WorkerAnswers<string | null>(200, (answer) => (answer.kind === 'language' ? answer.language : null));
// Texts of the blocks that the render in progress left waiting for their language.
let waiting: string[] | null = null;

/** The language of a block's text; undefined while the worker is still guessing. */
function languageOf(text: string): string | null | undefined {
  return known.get(text, () => ({ kind: 'language', text }), () => detectLanguage(text));
}

function namesLanguage(classes: unknown[]): boolean {
  return classes.some((c) => /^(?:lang-|language-|no-?highlight$)/.test(String(c)));
}

function giveLanguage(code: Element): void {
  const classes = Array.isArray(code.properties.className) ? code.properties.className : [];
  if (namesLanguage(classes)) return;
  const text = code.children.map(textOf).join('');
  const language = languageOf(text);
  if (language === undefined) waiting?.push(text);
  // The highlighter marks a block whose language it could not tell with its class alone.
  else if (language === null) code.properties.className = ['hljs', ...classes];
  else code.properties.className = [...classes, `language-${language}`];
}

function visit(node: Root | Element): void {
  for (const child of node.children) {
    if (child.type !== 'element') continue;
    if (child.tagName === 'pre') {
      for (const code of child.children) if (code.type === 'element' && code.tagName === 'code') giveLanguage(code);
    }
    visit(child);
  }
}

/** Rehype step before the highlighter: code blocks without a language get the guessed one. */
export function rehypeCodeLanguages() {
  return visit;
}

/** Runs a render and tells which code texts in it still wait for their language. */
export function renderWaiting<T>(draw: () => T): { drawn: T; waiting: string[] } {
  const outer = waiting;
  waiting = [];
  try {
    const drawn = draw();
    return { drawn, waiting };
  } finally {
    waiting = outer;
  }
}

/** Draws the component again once a language it waits for is known. */
export function useCodeLanguages(texts: readonly string[]): void {
  known.useSettled(texts);
}
