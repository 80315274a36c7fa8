// The one markdown pipeline of the message view: GitHub extensions and
// mathematics, highlighting with language detection, KaTeX, and citations.
// Raw HTML stays literal text and every address passes the renderer's URL
// filter (react-markdown's defaults), including the citation links.
import type { Options } from 'react-markdown';
import rehypeHighlight from 'rehype-highlight';
import rehypeKatex from 'rehype-katex';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
type PluggableList = NonNullable<Options['rehypePlugins']>;

import { researchCitationPlugin, type SourcesByRef } from './citations';
import { rehypeCodeLanguages } from './code-languages';

export const remarkPlugins: PluggableList = [remarkGfm, remarkMath];

// The highlighter registers all its grammars when its plugin is set up; the
// renderer sets its plugins up for every block, so it is set up once here and
// every block shares it. Blocks without a language have theirs guessed first,
// away from the main thread (code-languages.ts).
const highlight = rehypeHighlight();
const sharedHighlight = () => highlight;

const basePlugins: PluggableList = [rehypeCodeLanguages, sharedHighlight, rehypeKatex];
// A fence still streaming stays plain text: guessing its language on every
// frame costs more the longer it grows. It is highlighted once it closes.
const plainPlugins: PluggableList = [rehypeKatex];

export function rehypePlugins(sources?: SourcesByRef, plain = false): PluggableList {
  const base = plain ? plainPlugins : basePlugins;
  if (!sources || sources.size === 0) return base;
  return [...base, [researchCitationPlugin, sources]];
}
