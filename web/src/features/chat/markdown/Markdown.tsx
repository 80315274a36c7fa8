// Renders markdown block by block: finished blocks keep their output while a
// streamed answer grows, so only the block that changed is parsed again.
// Rendered blocks are also kept in a small cache, so opening a conversation
// that was shown before does not parse, highlight and typeset it again.
import { RecentMap } from '../../../lib/recent-map';
import { Fragment, memo, useEffect, useMemo, useRef, useState, type ComponentType, type ReactElement, type ReactNode } from 'react';
import renderMarkdown, { type Components } from 'react-markdown';
import { AgentCodeBlock, CodeBlock } from './CodeBlock';
import { AnswerPart } from './AnswerPart';
import { extendAnswerParts, firstPart, type AnswerParts } from './answer-parts';
import { LazyBlock } from './LazyBlock';
import { LongFence } from './LongFence';
import { OpenFence } from './OpenFence';
import { longFenceText, openFenceText } from './fence-text';
import type { SourcesByRef } from './citations';
import { renderWaiting, useCodeLanguages } from './code-languages';
import { scanGrownMarkdownBlocks, type MarkdownBlocks } from './markdown-blocks';
import { rehypePlugins, remarkPlugins } from './markdown-pipeline';
import { tablePieces, type TablePieces } from './table-pieces';

type Variant = 'answer' | 'agent';

// A long table is drawn from pieces (table-pieces.ts): its header from one,
// the rows of each piece without their own table around them.
type Part = 'whole' | 'tableHead' | 'tableRows';

function Contents({ children }: { children?: ReactNode }) {
  return <>{children}</>;
}
const partComponents: Record<Part, Components> = {
  whole: {},
  tableHead: { table: Contents },
  tableRows: { table: Contents, thead: () => null, tbody: Contents },
};

const variantComponents: Record<Variant, Components> = {
  answer: { pre: CodeBlock as ComponentType<object> },
  agent: { pre: AgentCodeBlock as ComponentType<object> },
};

const componentsFor = Object.fromEntries(
  (['answer', 'agent'] as const).map((variant) => [
    variant,
    Object.fromEntries(
      (Object.keys(partComponents) as Part[]).map((part) => [part, { ...variantComponents[variant], ...partComponents[part] }]),
    ),
  ]),
) as Record<Variant, Record<Part, Components>>;

const CACHE_LIMIT = 500;
const rendered = new RecentMap<string, ReactElement>(CACHE_LIMIT);

function sourcesKey(sources: SourcesByRef | undefined): string {
  if (!sources || sources.size === 0) return '';
  return JSON.stringify([...sources.values()]);
}

interface Drawn {
  element: ReactElement;
  /** Code texts whose language is still being guessed. */
  waiting: string[];
}

const NONE_WAITING: string[] = [];

function render(
  text: string,
  variant: Variant,
  sources: SourcesByRef | undefined,
  plain = false,
  part: Part = 'whole',
): Drawn {
  const { drawn, waiting } = renderWaiting(() =>
    renderMarkdown({
      children: text,
      remarkPlugins,
      rehypePlugins: rehypePlugins(sources, plain),
      components: componentsFor[variant][part],
    }),
  );
  return { element: drawn, waiting: waiting.length === 0 ? NONE_WAITING : waiting };
}

function renderCached(
  text: string,
  variant: Variant,
  sources: SourcesByRef | undefined,
  key: string,
  part: Part = 'whole',
): Drawn {
  const cacheKey = `${variant}\u0000${part}\u0000${key}\u0000${text}`;
  const hit = rendered.get(cacheKey);
  if (hit) return { element: hit, waiting: NONE_WAITING };
  const drawn = render(text, variant, sources, false, part);
  // A block still waiting for a code language is drawn again once it is known.
  if (drawn.waiting.length > 0) return drawn;
  rendered.set(cacheKey, drawn.element);
  return drawn;
}

interface BlockProps {
  text: string;
  sources?: SourcesByRef;
  sourcesId: string;
  variant: Variant;
  /** The last block of a streaming text: its passing versions are not kept. */
  last: boolean;
  /** That block ends inside an open code fence: not highlighted yet. */
  plain: boolean;
}

function TableBlock({ table, sources, sourcesId, variant, last }: BlockProps & { table: TablePieces }) {
  const head = renderCached(table.head, variant, sources, sourcesId, 'tableHead').element;
  const rows = table.pieces.map((piece, i) =>
    last && i === table.pieces.length - 1
      ? render(piece, variant, sources, false, 'tableRows').element
      : renderCached(piece, variant, sources, sourcesId, 'tableRows').element,
  );
  return (
    <table>
      {head}
      <tbody>
        {rows.map((row, i) => (
          <Fragment key={i}>{row}</Fragment>
        ))}
      </tbody>
    </table>
  );
}

const fenceFrames = { answer: CodeBlock, agent: AgentCodeBlock };

const MarkdownBlock = memo(function MarkdownBlock(props: BlockProps) {
  const { text, variant, plain } = props;
  const open = plain ? openFenceText(text) : null;
  if (open) return <OpenFence fence={open} Frame={fenceFrames[variant]} />;
  const long = plain ? null : longFenceText(text);
  if (long) return <LongFence fence={long} Frame={fenceFrames[variant]} />;
  return <ParsedBlock {...props} />;
});

function ParsedBlock(props: BlockProps) {
  const { text, sources, sourcesId, variant, last, plain } = props;
  const table = useMemo(() => tablePieces(text), [text]);
  const { element, waiting } = table
    ? { element: <TableBlock {...props} table={table} />, waiting: NONE_WAITING }
    : last
      ? render(text, variant, sources, plain)
      : renderCached(text, variant, sources, sourcesId);
  useCodeLanguages(waiting);
  return element;
}

interface MarkdownProps {
  text: string;
  /** The text is still streaming: its last block changes and is not cached. */
  growing?: boolean;
  /** Numbered sources for citation links; none means no citation step. */
  sources?: SourcesByRef;
  variant?: Variant;
}

/** Blocks drawn at once from the end of a long text; earlier ones wait until they come near. */
export const EAGER_BLOCKS = 12;
/** Earlier blocks wait in groups, so a very long text needs few placeholders. */
const LAZY_GROUP = 16;
const NEW_BLOCKS_PER_DRAW = 4;

export function Markdown({ text, sources, variant = 'answer', growing = false }: MarkdownProps) {
  // A growing text is scanned again only from its last block on.
  const scanned = useRef<{ text: string; scan: MarkdownBlocks } | null>(null);
  const { blocks, openFence, grew } = useMemo(() => {
    const previous = scanned.current;
    const scan = scanGrownMarkdownBlocks(previous, text);
    scanned.current = { text, scan };
    return { ...scan, grew: previous !== null && text.startsWith(previous.text) };
  }, [text]);
  const sourcesId = useMemo(() => sourcesKey(sources), [sources]);
  // Fixed when the text is first drawn: blocks that were drawn stay drawn as it grows.
  const [firstEager] = useState(() => Math.max(0, blocks.length - EAGER_BLOCKS));
  // A text that streamed here is drawn in parts for as long as it is shown.
  const streamed = useRef(growing);
  if (growing) streamed.current = true;
  const previousParts = useRef<AnswerParts | null>(null);
  const parts = useMemo(() => {
    if (!streamed.current) return firstPart(firstEager);
    // A text that did not grow (an edit, a regeneration) starts its parts anew.
    const base = grew && previousParts.current ? previousParts.current : firstPart(firstEager);
    previousParts.current = extendAnswerParts(base, blocks);
    return previousParts.current;
  }, [blocks, grew, firstEager]);
  // A write may bring many new blocks at once (writes of a long conversation
  // are spaced out): they are drawn a few per task, not in one long one.
  const [drawn, setDrawn] = useState(blocks.length);
  const visible = Math.min(blocks.length, drawn + NEW_BLOCKS_PER_DRAW);
  useEffect(() => {
    if (visible === drawn) return undefined;
    const timer = setTimeout(() => setDrawn(visible), 0);
    return () => clearTimeout(timer);
  }, [visible, drawn]);

  const block = (i: number) => (
    <MarkdownBlock
      key={i}
      text={blocks[i] ?? ''}
      sources={sources}
      sourcesId={sourcesId}
      variant={variant}
      last={growing && i === blocks.length - 1}
      plain={growing && openFence && i === blocks.length - 1}
    />
  );
  const lazyGroups: number[] = [];
  for (let start = 0; start < firstEager; start += LAZY_GROUP) lazyGroups.push(start);
  const starts = parts.starts.filter((start) => start < visible);
  // A first part that does not start flush stays as blocks of the text itself:
  // it is never left out of layout.
  const wrapped = parts.firstFlush ? starts : starts.slice(1);
  const unwrappedEnd = wrapped[0] ?? visible;
  return (
    <div className="prose">
      {lazyGroups.map((start) => {
        const end = Math.min(start + LAZY_GROUP, firstEager);
        return (
          <LazyBlock key={`lazy-${start}`} blocks={blocks.slice(start, end)}>
            {() => Array.from({ length: end - start }, (_, k) => block(start + k))}
          </LazyBlock>
        );
      })}
      {blocks.slice(firstEager, Math.max(firstEager, unwrappedEnd)).map((_, k) => block(firstEager + k))}
      {wrapped.map((start, k) => (
        <AnswerPart
          key={`part-${start}`}
          blocks={blocks}
          start={start}
          end={wrapped[k + 1] ?? visible}
          settled={k < wrapped.length - 1}
          drawKey={`${variant}\u0000${sourcesId}`}
          block={block}
        />
      ))}
    </div>
  );
}
