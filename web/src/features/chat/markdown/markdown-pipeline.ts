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

export const remarkPlugins: PluggableList = [remarkGfm, remarkMath];

const basePlugins: PluggableList = [[rehypeHighlight, { detect: true }], rehypeKatex];

export function rehypePlugins(sources?: SourcesByRef): PluggableList {
  if (!sources || sources.size === 0) return basePlugins;
  return [...basePlugins, [researchCitationPlugin, sources]];
}
