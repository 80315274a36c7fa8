import type { Plugin } from 'vite';

// Output chunk layout: the libraries each screen family needs live in their own
// named chunks, so the entry stays small and a library update only invalidates
// its own chunk in the service worker's precache.

const nodeModule = (names: string[]): RegExp =>
  new RegExp(`[\\\\/]node_modules[\\\\/](${names.join('|')})[\\\\/]`);

const MARKDOWN_LIBRARIES = nodeModule([
  'react-markdown', 'remark-[^\\\\/]+', 'rehype-[^\\\\/]+', 'micromark[^\\\\/]*', 'mdast-[^\\\\/]+',
  'hast-[^\\\\/]+', 'hastscript', 'unist-[^\\\\/]+', 'unified', 'vfile[^\\\\/]*', 'highlight\\.js',
  'lowlight', 'katex', 'property-information', 'space-separated-tokens', 'comma-separated-tokens',
  'html-url-attributes', 'decode-named-character-reference', 'character-entities[^\\\\/]*',
  'ccount', 'devlop', 'bail', 'trough', 'is-plain-obj', 'zwitch', 'longest-streak',
  'markdown-table', 'escape-string-regexp', 'trim-lines', 'web-namespaces', 'style-to-[^\\\\/]+',
  'inline-style-parser', 'estree-util-[^\\\\/]+', 'extend', 'parse5', 'entities',
]);

// Helpers that the entry, the on-demand screens and the message renderer all
// use: left alone they form a small chunk that the page would fetch only once
// the entry is parsed, so they go with the preloaded router chunk (the
// bundler's own helpers are moved there too: fold-runtime.ts).
const SHARED_HELPERS = /[\\/]src[\\/]lib[\\/](clipboard|use-copy-feedback)\.ts$/;

export const chunkGroups = [
  {
    name: 'router',
    test: (id: string) =>
      SHARED_HELPERS.test(id) ||
      nodeModule(['react', 'react-dom', 'scheduler', 'react-router', 'cookie', 'set-cookie-parser', 'lucide-react']).test(id),
    priority: 30,
  },
  {
    name: 'markdown',
    test: (id: string) => MARKDOWN_LIBRARIES.test(id),
    priority: 20,
  },
  {
    name: 'charts',
    test: nodeModule([
  'recharts', 'd3-[^\\\\/]+', 'victory-vendor', 'internmap', 'decimal\\.js-light', 'eventemitter3',
  'es-toolkit', 'react-redux', '@reduxjs', 'redux', 'redux-thunk', 'reselect', 'immer',
  'use-sync-external-store', 'clsx', 'tiny-invariant', 'react-is',
    ]),
    priority: 10,
  },
];

// The plug-in bindings load on demand, each as a chunk named after its
// module file ("index"), whatever folder it sits in; so do the message
// renderer, the dashboard's chart and the screens besides the chat, which the
// entry imports on demand.
const PLUGIN_BINDING = /[\\/]lib[\\/]plugins[\\/][a-z]+[\\/]index\.ts$/;
const MESSAGE_RENDERER = /[\\/]features[\\/]chat[\\/]markdown[\\/]markdown-module\.ts$/;
const POWER_CHART = /[\\/]features[\\/]dashboard[\\/]PowerChart\.tsx$/;
const SCREENS = /[\\/]features[\\/]frame[\\/]app[\\/]screens\.ts$/;

export function chunkFileName(chunk: { facadeModuleId: string | null }): string {
  const id = chunk.facadeModuleId;
  return id && [PLUGIN_BINDING, MESSAGE_RENDERER, POWER_CHART, SCREENS].some((file) => file.test(id))
    ? 'assets/index-[hash].js'
    : 'assets/[name]-[hash].js';
}

// The page document preloads the library chunks in a fixed order: router, then
// markdown, then charts. Every other static dependency is fetched by the entry's
// own imports. Markdown and charts are no static dependencies: see preloadLazyChunks.
const PRELOAD_ORDER = ['router', 'markdown', 'charts'];

export function orderEntryPreloads(
  _filename: string,
  deps: string[],
  context: { hostType: 'html' | 'js' },
): string[] {
  if (context.hostType !== 'html') return deps;
  const rank = (dep: string): number =>
    PRELOAD_ORDER.findIndex((name) => dep.startsWith(`assets/${name}-`));
  return deps.filter((dep) => rank(dep) >= 0).sort((a, b) => rank(a) - rank(b));
}

/**
 * Puts the preloads of library chunks that the entry imports only on demand
 * back into `html`, each after the one before it in PRELOAD_ORDER, so they are
 * fetched and compiled with the rest while only their evaluation waits.
 */
export function addLazyPreloads(html: string, fileNames: ReadonlyMap<string, string>): string {
  let out = html;
  for (const [index, name] of PRELOAD_ORDER.entries()) {
    const fileName = fileNames.get(name);
    if (index === 0 || !fileName || out.includes(fileName)) continue;
    const before = PRELOAD_ORDER[index - 1];
    const previous = new RegExp(`<link rel="modulepreload" crossorigin href="/assets/${before}-[^"]+">`);
    const link = `<link rel="modulepreload" crossorigin href="/${fileName}">`;
    out = out.replace(previous, (found) => `${found}\n    ${link}`);
  }
  return out;
}

export function preloadLazyChunks(): Plugin {
  return {
    name: 'kavelund-preload-lazy-chunks',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(html, context) {
        const fileNames = new Map<string, string>();
        for (const output of Object.values(context.bundle ?? {})) {
          if (output.type === 'chunk' && PRELOAD_ORDER.includes(output.name)) fileNames.set(output.name, output.fileName);
        }
        return addLazyPreloads(html, fileNames);
      },
    },
  };
}

/**
 * The component libraries ship inside the router chunk. The react chunk
 * stays as an empty module so the set of script names (and with it the
 * desktop program's script hashes) keeps its usual shape.
 */
export function emptyReactChunk(): Plugin {
  return {
    name: 'kavelund-empty-react-chunk',
    apply: 'build',
    generateBundle() {
      this.emitFile({ type: 'asset', name: 'react.js', source: '\n' });
    },
  };
}
