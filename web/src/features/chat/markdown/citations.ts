// Turns "[1]" markers of a research answer into links to its numbered sources.
// Runs on the HTML tree after highlighting and mathematics, so code is already
// marked as such and is left alone. The links it makes still pass through the
// renderer's URL filter afterwards.
import type { Element, ElementContent, Root, Text } from 'hast';
import { formatSourceDate } from '../shared/format';

export interface CitationSource {
  ref: number;
  title?: string | null;
  url?: string | null;
  sender?: string | null;
  date?: string | null;
}

export type SourcesByRef = ReadonlyMap<number, CitationSource>;

const UNTOUCHED = new Set(['code', 'pre', 'script', 'style']);
const MARKER = /\[[ \t]*\d+[ \t]*(?:,[ \t]*\d+[ \t]*)*\](?:\s+(?=[.,;:!?]))?/g;

/** Only sources with an address can be cited. */
export function citableSources(
  sources: ReadonlyArray<Partial<CitationSource>> | undefined,
): Map<number, CitationSource> {
  const byRef = new Map<number, CitationSource>();
  for (const source of sources ?? []) {
    if (typeof source.ref === 'number' && source.url && !byRef.has(source.ref)) {
      byRef.set(source.ref, source as CitationSource);
    }
  }
  return byRef;
}

function nonEmpty(value: unknown): string | undefined {
  if (value === undefined || value === null) return undefined;
  const text = String(value).trim();
  return text === '' ? undefined : text;
}

export function citationTitle(n: number, source: CitationSource): string {
  const second = [nonEmpty(source.sender), formatSourceDate(source.date)].filter(Boolean).join(' · ');
  const lines = [nonEmpty(source.title), nonEmpty(second)].filter(Boolean);
  return lines.length > 0 ? lines.join('\n') : `Source ${n}`;
}

export function citationLink(n: number, source: CitationSource): Element {
  return {
    type: 'element',
    tagName: 'a',
    properties: {
      href: source.url ?? '',
      target: '_blank',
      rel: ['noopener', 'noreferrer'],
      className: ['research-citation'],
      dataRef: String(n),
      title: citationTitle(n, source),
    },
    children: [{ type: 'text', value: String(n) }],
  };
}

function replaceMarkers(text: Text, sources: SourcesByRef): ElementContent[] | null {
  const out: ElementContent[] = [];
  let last = 0;
  let replaced = false;
  for (const match of text.value.matchAll(MARKER)) {
    const refs = (match[0].match(/\d+/g) ?? []).map(Number);
    const cited = refs.map((ref) => sources.get(ref));
    if (cited.some((s) => s === undefined)) continue;
    if (match.index > last) out.push({ type: 'text', value: text.value.slice(last, match.index) });
    refs.forEach((ref, i) => out.push(citationLink(ref, cited[i] as CitationSource)));
    last = match.index + match[0].length;
    replaced = true;
  }
  if (!replaced) return null;
  if (last < text.value.length) out.push({ type: 'text', value: text.value.slice(last) });
  return out;
}

function numberedLinkTarget(node: Element): number | undefined {
  if (node.tagName !== 'a' || node.children.length !== 1) return undefined;
  const only = node.children[0];
  if (only?.type !== 'text') return undefined;
  const label = only.value.trim();
  return /^\d+$/.test(label) ? Number(label) : undefined;
}

function walk(parent: Root | Element, sources: SourcesByRef): void {
  if (parent.type === 'element' && UNTOUCHED.has(parent.tagName)) return;
  const next: Array<Root['children'][number]> = [];
  for (const child of parent.children) {
    if (child.type === 'element') {
      const ref = numberedLinkTarget(child);
      if (ref !== undefined) {
        const source = sources.get(ref);
        next.push(source ? citationLink(ref, source) : child);
        continue;
      }
      if (child.tagName !== 'a') walk(child, sources);
      next.push(child);
    } else if (child.type === 'text') {
      const pieces = replaceMarkers(child, sources);
      if (pieces) next.push(...pieces);
      else next.push(child);
    } else {
      next.push(child);
    }
  }
  parent.children = next as typeof parent.children;
}

/** The pipeline step: `rehypePlugins: [[researchCitationPlugin, sources]]`. */
export function researchCitationPlugin(sources: SourcesByRef) {
  return (tree: Root) => {
    walk(tree, sources);
  };
}
