// Renders markdown block by block: finished blocks keep their output while a
// streamed answer grows, so only the block that changed is parsed again.
import { memo, useMemo, type ComponentType } from "react";
import ReactMarkdown, { type Components } from "react-markdown";
import { AgentCodeBlock, CodeBlock } from "./CodeBlock";
import type { SourcesByRef } from "./citations";
import { splitMarkdownBlocks } from "./markdown-blocks";
import { rehypePlugins, remarkPlugins } from "./markdown-pipeline";

type Variant = "answer" | "agent";

const componentsByVariant: Record<Variant, Components> = {
  answer: { pre: CodeBlock as ComponentType<object> },
  agent: { pre: AgentCodeBlock as ComponentType<object> },
};

interface BlockProps {
  text: string;
  sources?: SourcesByRef;
  variant: Variant;
}

const MarkdownBlock = memo(function MarkdownBlock({ text, sources, variant }: BlockProps) {
  const plugins = useMemo(() => rehypePlugins(sources), [sources]);
  return (
    <ReactMarkdown remarkPlugins={remarkPlugins} rehypePlugins={plugins} components={componentsByVariant[variant]}>
      {text}
    </ReactMarkdown>
  );
});

interface MarkdownProps {
  text: string;
  /** Numbered sources for citation links; none means no citation step. */
  sources?: SourcesByRef;
  variant?: Variant;
}

export function Markdown({ text, sources, variant = "answer" }: MarkdownProps) {
  const blocks = useMemo(() => splitMarkdownBlocks(text), [text]);
  return (
    <div className="prose">
      {blocks.map((block, i) => (
        <MarkdownBlock key={i} text={block} sources={sources} variant={variant} />
      ))}
    </div>
  );
}
