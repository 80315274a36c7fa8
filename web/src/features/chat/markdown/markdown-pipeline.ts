// The one markdown pipeline of the message view: GitHub extensions and
// mathematics, highlighting with language detection, KaTeX, and citations.
// Raw HTML stays literal text and every address passes the renderer's URL
// filter (react-markdown's defaults), including the citation links.
import type { Options } from 'react-markdown';
import rehypeHighlight from 'rehype-highlight';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
type PluggableList = NonNullable<Options['rehypePlugins']>;

import { researchCitationPlugin, type SourcesByRef } from './citations';
import { rehypeCachedMath } from './cached-math';
import { rehypeCodeLanguages } from './code-languages';

type Processor = { data(): Record<string, unknown> };

/**
 * A syntax plugin set up once. It only adds its extensions to the processor's
 * data, and the renderer sets every plugin up again for each block it draws.
 */
function setUpOnce(plugin: (this: Processor) => void): PluggableList[number] {
  const made: Record<string, unknown> = {};
  plugin.call({ data: () => made });
  function sharedSetUp(this: Processor) {
    const data = this.data();
    for (const [key, extensions] of Object.entries(made)) {
      const list = (data[key] ??= []) as unknown[];
      list.push(...(extensions as unknown[]));
    }
  }
  return sharedSetUp as unknown as PluggableList[number];
}

export const remarkPlugins: PluggableList = [
  setUpOnce(remarkGfm as unknown as (this: Processor) => void),
  setUpOnce(remarkMath as unknown as (this: Processor) => void),
];

// The highlighter registers all its grammars when its plugin is set up; the
// renderer sets its plugins up for every block, so it is set up once here and
// every block shares it. Blocks without a language have theirs guessed first,
// away from the main thread (code-languages.ts).
const highlight = rehypeHighlight();
const sharedHighlight = () => highlight;

const basePlugins: PluggableList = [rehypeCodeLanguages, sharedHighlight, rehypeCachedMath];
// A fence still streaming stays plain text: guessing its language on every
// frame costs more the longer it grows. It is highlighted once it closes.
const plainPlugins: PluggableList = [rehypeCachedMath];

export function rehypePlugins(sources?: SourcesByRef, plain = false): PluggableList {
  const base = plain ? plainPlugins : basePlugins;
  if (!sources || sources.size === 0) return base;
  return [...base, [researchCitationPlugin, sources]];
}
