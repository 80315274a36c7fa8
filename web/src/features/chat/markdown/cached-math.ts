// KaTeX output kept per formula. A streaming answer draws its last block again
// at every frame, and typesetting the same formulas each time was most of
// that draw; a formula seen before is now copied from here, and only new ones
// go through the math step.
import { RecentMap } from '../../../lib/recent-map';
import type { Element, ElementContent, Root } from 'hast';
import { textOf } from './hast-text';
import rehypeKatex from 'rehype-katex';

type Parent = Root | Element;
type Transform = (tree: Root, file: unknown) => void;

const typeset = rehypeKatex() as unknown as Transform;
const KEEP = 300;
const typesetFormulas = new RecentMap<string, ElementContent[]>(KEEP);
// Holds a formula that is not known yet while the math step replaces it.
const PENDING = 'kavelund-pending-math';

interface Pending {
  holder: Element;
  key: string;
}

function hasClass(node: Element, name: string): boolean {
  const classes = node.properties.className;
  return Array.isArray(classes) && classes.includes(name);
}

/** Whether the math step replaces `node`, and typesets it as display math. */
function formulaAt(node: Element): { display: boolean } | null {
  if (node.tagName === 'pre') {
    const code = node.children.find((c): c is Element => c.type === 'element' && c.tagName === 'code');
    return code && hasClass(code, 'language-math') ? { display: true } : null;
  }
  const display = hasClass(node, 'math-display');
  return display || hasClass(node, 'language-math') || hasClass(node, 'math-inline') ? { display } : null;
}

function remember(key: string, nodes: ElementContent[]): void {
  typesetFormulas.set(key, structuredClone(nodes));
}

// Replaces known formulas with their output and puts new ones in holders.
function takeKnown(parent: Parent, pending: Pending[]): void {
  for (let i = 0; i < parent.children.length; i++) {
    const child = parent.children[i];
    if (child?.type !== 'element') continue;
    const formula = formulaAt(child);
    if (!formula) {
      takeKnown(child, pending);
      continue;
    }
    const key = `${formula.display ? 'display' : 'inline'}\u0000${textOf(child)}`;
    const known = typesetFormulas.get(key);
    if (known) {
      const copy = structuredClone(known);
      parent.children.splice(i, 1, ...(copy as typeof parent.children));
      i += copy.length - 1;
      continue;
    }
    const holder: Element = { type: 'element', tagName: PENDING, properties: {}, children: [child] };
    parent.children[i] = holder;
    pending.push({ holder, key });
  }
}

function release(parent: Parent, holders: Set<Element>): void {
  for (let i = 0; i < parent.children.length; i++) {
    const child = parent.children[i];
    if (child?.type !== 'element') continue;
    if (holders.has(child)) {
      parent.children.splice(i, 1, ...(child.children as typeof parent.children));
      i += child.children.length - 1;
    } else release(child, holders);
  }
}

/** The math step (KaTeX) with its output kept per formula. */
export function rehypeCachedMath() {
  return (tree: Root, file: unknown) => {
    const pending: Pending[] = [];
    takeKnown(tree, pending);
    if (pending.length === 0) return;
    typeset(tree, file);
    for (const { holder, key } of pending) remember(key, holder.children);
    release(tree, new Set(pending.map((p) => p.holder)));
  };
}
