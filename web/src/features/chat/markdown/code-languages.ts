// Languages of code blocks that name none. Guessing one tries every grammar on
// the whole text, seconds for a long listing, so it runs in a worker: the
// block shows as plain text until the answer comes, then is highlighted once
// with that language. Answers are kept by text, so a block drawn again (a
// finished message, a conversation opened again) is highlighted at once.
import { RecentMap } from '../../../lib/recent-map';
import { useEffect, useReducer } from 'react';
import type { Element, Root } from 'hast';
import { textOf } from './hast-text';
import { detectLanguage } from './language-detection';
import { askWorker, onWorkerGone } from './code-worker-client';

const KEEP = 200;
const known = new RecentMap<string, string | null>(KEEP);
const askedTexts = new Set<string>();
const listeners = new Set<() => void>();
// Texts of the blocks that the render in progress left waiting for their language.
let waiting: string[] | null = null;

function notify(): void {
  for (const listener of [...listeners]) listener();
}

// Blocks still waiting are drawn again, and guessed on the page.
onWorkerGone(() => {
  askedTexts.clear();
  notify();
});

/** The language of a block's text; undefined while the worker is still guessing. */
function languageOf(text: string): string | null | undefined {
  const found = known.get(text);
  if (found !== undefined) return found;
  if (askedTexts.has(text)) return undefined;
  const asked = askWorker({ kind: 'language', text }, (answer) => {
    askedTexts.delete(text);
    known.set(text, answer.kind === 'language' ? answer.language : null);
    notify();
  });
  if (asked) {
    askedTexts.add(text);
    return undefined;
  }
  const language = detectLanguage(text);
  known.set(text, language);
  return language;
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
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    if (texts.length === 0) return undefined;
    const listener = () => {
      if (texts.some((t) => known.has(t) || !askedTexts.has(t))) redraw();
    };
    listeners.add(listener);
    listener();
    return () => {
      listeners.delete(listener);
    };
  }, [texts]);
}
