// Prints what the page loads before its first render, and the sizes of the
// library chunks. Reads the build output in dist/ (run `npm run build` first).
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';

const dist = process.argv[2] ?? new URL('../dist', import.meta.url).pathname;
if (!existsSync(join(dist, 'index.html'))) {
  console.error(`No build output in ${dist}: run "npm run build" first.`);
  process.exit(1);
}

const html = readFileSync(join(dist, 'index.html'), 'utf8');
const entry = html.match(/<script type="module"[^>]*src="\/([^"]+)"/)?.[1];
const preloads = [...html.matchAll(/<link rel="modulepreload"[^>]*href="\/([^"]+)"/g)].map((m) => m[1]);
const styles = [...html.matchAll(/<link rel="stylesheet"[^>]*href="\/([^"]+)"/g)].map((m) => m[1]);

// Static imports run before the entry's own code; dynamic ones load later.
function staticImports(file) {
  const code = readFileSync(join(dist, file), 'utf8');
  const found = [];
  for (const match of code.matchAll(/(?:^|[;}\s])import\s*(?:[\w${},*\s]+from\s*)?["']\.\/([^"']+)["']/g)) {
    found.push(`assets/${match[1]}`);
  }
  return found;
}

const beforeRender = new Set();
const pending = entry ? [entry] : [];
while (pending.length > 0) {
  const file = pending.pop();
  if (beforeRender.has(file)) continue;
  beforeRender.add(file);
  pending.push(...staticImports(file));
}

const sizes = (file) => {
  const bytes = readFileSync(join(dist, file));
  return { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length, brotli: brotliCompressSync(bytes).length };
};
const kb = (n) => `${(n / 1024).toFixed(1)} KiB`;
const row = (label, s) => console.log(`${label.padEnd(44)} ${kb(s.raw).padStart(11)} ${kb(s.gzip).padStart(11)} ${kb(s.brotli).padStart(11)}`);

console.log(`${'file'.padEnd(44)} ${'raw'.padStart(11)} ${'gzip'.padStart(11)} ${'brotli'.padStart(11)}`);
const total = { raw: 0, gzip: 0, brotli: 0 };
for (const file of [...beforeRender].sort()) {
  const s = sizes(file);
  row(file, s);
  for (const key of Object.keys(total)) total[key] += s[key];
}
row('JavaScript before first render', total);
for (const file of styles) row(file, sizes(file));

const assets = readdirSync(join(dist, 'assets'));
console.log('');
console.log(`preloaded by the page: ${preloads.map((p) => p.replace('assets/', '')).join(', ') || 'none'}`);
for (const name of ['router', 'markdown', 'charts', 'react']) {
  const file = assets.find((f) => f.startsWith(`${name}-`) && f.endsWith('.js'));
  if (file) row(`${name} chunk (${file})`, sizes(`assets/${file}`));
  else console.log(`${name} chunk: absent`);
}
const allJs = assets.filter((f) => f.endsWith('.js')).reduce((sum, f) => sum + sizes(`assets/${f}`).brotli, 0);
console.log(`all scripts under assets/, brotli: ${kb(allJs)}`);
