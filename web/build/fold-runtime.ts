import type { Plugin } from 'vite';

// The page learns of the chunks that the entry imports only once the entry is
// parsed; each one but the preloaded router chunk costs the start-up another
// round trip before any script runs. The bundler puts its few module helpers
// into such a chunk of their own, which no code-splitting rule can claim: this
// moves them into the router chunk, which every chunk that uses them imports
// anyway, and then checks that the entry imports nothing else.

const RUNTIME = /^assets\/rolldown-runtime-[\w-]+\.js$/;
const HOST = /^assets\/router-[\w-]+\.js$/;
const BINDING = '__rolldownRuntime';

interface FoldableChunk {
  type: 'chunk';
  fileName: string;
  code: string;
  imports: string[];
  isEntry?: boolean;
}
type Output = FoldableChunk | { type: 'asset'; fileName: string };

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const base = (fileName: string) => fileName.slice(fileName.lastIndexOf('/') + 1);

/** `r as e,t` → `{r:e,t:t}`, the same bindings as a destructuring pattern. */
function pattern(specifiers: string): string {
  const pairs = specifiers.split(',').map((specifier) => {
    const [imported = '', local = imported] = specifier.trim().split(/\s+as\s+/);
    if (!/^[\w$]+$/.test(imported) || !/^[\w$]+$/.test(local)) throw new Error(`runtime import "${specifier}"`);
    return `${imported}:${local}`;
  });
  return `{${pairs.join(',')}}`;
}

/**
 * Rewrites `bundle` (file name → output) in place: the runtime chunk's code
 * becomes a value of the router chunk, exported under one name, and every
 * import of the runtime reads that value instead. Fails on any shape it does
 * not know, so a new bundler version cannot produce a broken page quietly.
 */
export function foldRuntime(bundle: Record<string, Output>): void {
  const runtime = Object.values(bundle).find((o): o is FoldableChunk => o.type === 'chunk' && RUNTIME.test(o.fileName));
  if (!runtime) return;
  const host = Object.values(bundle).find((o): o is FoldableChunk => o.type === 'chunk' && HOST.test(o.fileName));
  if (!host) throw new Error('no router chunk to take the bundler runtime');
  const exported = /export\s*\{([^}]*)\};?\s*$/.exec(runtime.code);
  if (!exported?.[1] || /\bimport\b/.test(runtime.code)) throw new Error('unexpected shape of the bundler runtime');
  const exports = exported[1].split(',').map((specifier) => {
    const [local, name = local] = specifier.trim().split(/\s+as\s+/);
    return `${name}:${local}`;
  });
  const body = runtime.code.slice(0, exported.index);
  const importOf = (fileName: string) =>
    new RegExp(`import\\s*\\{([^}]*)\\}\\s*from\\s*"\\./${escape(fileName)}";`, 'g');

  for (const chunk of Object.values(bundle)) {
    if (chunk.type !== 'chunk' || chunk === runtime) continue;
    if (!chunk.code.includes(base(runtime.fileName)) && !chunk.imports.includes(runtime.fileName)) continue;
    if (chunk.code.includes(BINDING)) throw new Error(`${chunk.fileName} already uses ${BINDING}`);
    let code = chunk.code.replace(importOf(base(runtime.fileName)), (_found, specifiers: string) =>
      chunk === host
        ? `const ${BINDING}=(()=>{${body}return{${exports.join(',')}}})();const${pattern(specifiers)}=${BINDING};`
        : `import{${BINDING}}from"./${base(host.fileName)}";const${pattern(specifiers)}=${BINDING};`,
    );
    // Lists of chunks to preload before a dynamic import: the router stands in.
    code = code.replaceAll(`"${runtime.fileName}"`, `"${host.fileName}"`);
    if (code.includes(base(runtime.fileName))) throw new Error(`${chunk.fileName} refers to the runtime in an unknown way`);
    if (chunk === host) code += `export{${BINDING}};`;
    chunk.code = code;
    chunk.imports = [...new Set(chunk.imports.map((file) => (file === runtime.fileName ? host.fileName : file)))].filter(
      (file) => file !== chunk.fileName,
    );
  }
  delete bundle[runtime.fileName];
}

/**
 * The entry may import nothing but the router chunk: any other chunk it
 * imports is fetched only once the entry is parsed, a round trip before the
 * first script runs. A new shared module that forms such a chunk fails the build.
 */
export function checkEntryImports(bundle: Record<string, Output>): void {
  for (const chunk of Object.values(bundle)) {
    if (chunk.type !== 'chunk' || !chunk.isEntry) continue;
    const others = chunk.imports.filter((file) => !HOST.test(file));
    if (others.length > 0) throw new Error(`the entry ${chunk.fileName} imports ${others.join(', ')} besides the router chunk`);
  }
}

export function foldBundlerRuntime(): Plugin {
  return {
    name: 'kavelund-fold-bundler-runtime',
    apply: 'build',
    enforce: 'post',
    generateBundle: {
      order: 'post',
      handler(_options, bundle) {
        foldRuntime(bundle as unknown as Record<string, Output>);
        checkEntryImports(bundle as unknown as Record<string, Output>);
      },
    },
  };
}
