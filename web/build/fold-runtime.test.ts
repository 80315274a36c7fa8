import { execFileSync } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { describe, expect, it } from 'vitest';
import { checkEntryImports, foldRuntime } from './fold-runtime';

const chunk = (fileName: string, code: string, imports: string[] = [], isEntry = false) => ({
  type: 'chunk' as const,
  fileName,
  code,
  imports,
  isEntry,
});

// The shapes the bundler writes: helpers exported under short names, imported
// with and without a local name, and a preload list of a dynamic import.
function smallBundle() {
  return {
    'assets/rolldown-runtime-R.js': chunk('assets/rolldown-runtime-R.js', 'var a=(x)=>x*2,b=1;export{a as n,b as r};'),
    'assets/router-T.js': chunk(
      'assets/router-T.js',
      'import{n as e,r}from"./rolldown-runtime-R.js";const v=e(21)+r;export{v as a};',
      ['assets/rolldown-runtime-R.js'],
    ),
    'assets/index-E.js': chunk(
      'assets/index-E.js',
      'const __vite__mapDeps=["assets/rolldown-runtime-R.js"];import{r as e}from"./rolldown-runtime-R.js";' +
        'import{a}from"./router-T.js";export const out=[a,e,__vite__mapDeps[0]];',
      ['assets/rolldown-runtime-R.js', 'assets/router-T.js'],
      true,
    ),
  };
}

describe('folding the bundler runtime into the router chunk', () => {
  it('leaves modules that run as before, with the entry importing the router chunk only', async () => {
    const bundle = smallBundle();
    foldRuntime(bundle);
    expect(Object.keys(bundle)).toEqual(['assets/router-T.js', 'assets/index-E.js']);
    expect(bundle['assets/index-E.js'].imports).toEqual(['assets/router-T.js']);
    expect(() => checkEntryImports(bundle)).not.toThrow();
    const dir = await mkdtemp(path.join(os.tmpdir(), 'fold-runtime-'));
    try {
      await writeFile(path.join(dir, 'package.json'), '{"type":"module"}');
      for (const output of Object.values(bundle)) await writeFile(path.join(dir, path.basename(output.fileName)), output.code);
      // Evaluated by Node itself, as the browser would evaluate the modules.
      const printed = execFileSync(process.execPath, [
        '--input-type=module',
        '-e',
        'const { out } = await import(process.argv[1]); console.log(JSON.stringify(out));',
        pathToFileURL(path.join(dir, 'index-E.js')).href,
      ]);
      expect(JSON.parse(printed.toString())).toEqual([43, 1, 'assets/router-T.js']);
    } finally {
      await rm(dir, { recursive: true });
    }
  });

  it.each([
    ['a runtime that imports', (b: ReturnType<typeof smallBundle>) => (b['assets/rolldown-runtime-R.js'].code = `import"x";${b['assets/rolldown-runtime-R.js'].code}`)],
    ['a reference of another kind', (b: ReturnType<typeof smallBundle>) => (b['assets/index-E.js'].code += 'new URL("./rolldown-runtime-R.js",import.meta.url);')],
  ])('refuses %s', (_name, spoil) => {
    const bundle = smallBundle();
    spoil(bundle);
    expect(() => foldRuntime(bundle)).toThrow();
  });

  it('fails a build whose entry imports another chunk besides the router', () => {
    const bundle = smallBundle();
    foldRuntime(bundle);
    bundle['assets/index-E.js'].imports.push('assets/shared-S.js');
    expect(() => checkEntryImports(bundle)).toThrow(/shared-S/);
  });
});
