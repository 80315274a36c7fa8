import type { ElementContent } from 'hast';

/** The text a syntax-tree node shows, its children's joined in order. */
export function textOf(node: ElementContent): string {
  if (node.type === 'text') return node.value;
  if (node.type === 'element') return node.children.map(textOf).join('');
  return '';
}
