// Start-up of the desktop window. Prints figures; asserts nothing.
//   scripts/with-display.sh node web/bench/desktop/start.mjs [build folder] [--runs 5]
// Exec -> first contentful paint of the program's interface against a bare
// GTK 3 + WebKitGTK window (bench/startup/webview_baseline) showing a blank
// page with the interface's style sheet, interleaved run by run, and the
// program serving that same blank page (the shell's own cost). Both report
// their first paint through the window's opt-in script hook
// (KAVELUND_BENCH_SCRIPT, see first-paint.js). The programs run from a folder
// without the server's files, with a fresh home, in their own network
// namespace when possible, so a copy running elsewhere cannot take their
// single-instance slot.
import { execFileSync } from 'node:child_process';
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { freshHome, median, spread, startGroup, waitForBenchMessage } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const positional = process.argv.slice(2).filter((a, i, all) => !a.startsWith('--') && !all[i - 1]?.startsWith('--'));
const build = path.resolve(positional[0] ?? path.join(here, '../../../build'));
const runsArg = process.argv.indexOf('--runs');
const runs = runsArg > 0 ? Number(process.argv[runsArg + 1]) : 5;
const dist = path.join(here, '../../dist');

if (!process.env.DISPLAY) {
  console.error('No display: run this under scripts/with-display.sh.');
  process.exit(1);
}

execFileSync('cmake', ['--build', build, '--target', 'kavelund-desktop', 'kavelund-desktop-small-page', 'webview_baseline'], {
  stdio: 'ignore',
});
const work = mkdtempSync(path.join(tmpdir(), 'kav-start-'));
const html = readFileSync(path.join(dist, 'index.html'), 'utf8');
const styleSheet = /<link rel="stylesheet"[^>]*>/.exec(html)?.[0];
if (!styleSheet) throw new Error('web/dist/index.html has no style sheet: build the interface first');
mkdirSync(path.join(work, 'blank'));
cpSync(path.join(dist, 'assets'), path.join(work, 'blank/assets'), { recursive: true });
writeFileSync(
  path.join(work, 'blank/index.html'),
  `<!doctype html><html lang="en"><head><meta charset="UTF-8" />${styleSheet}</head><body><p>ORVIK</p></body></html>`,
);
const programs = {
  bare: [path.join(build, 'bench/startup/webview_baseline'), path.join(work, 'blank')],
  program: [path.join(work, 'kavelund-desktop')],
  small: [path.join(work, 'kavelund-desktop-small-page')],
};
copyFileSync(path.join(build, 'kavelund-desktop'), programs.program[0]);
copyFileSync(path.join(build, 'bench/startup/kavelund-desktop-small-page'), programs.small[0]);
execFileSync('strip', [programs.program[0], programs.small[0]]);

async function firstPaint(command) {
  const { home, env } = freshHome(work);
  env.KAVELUND_BENCH_SCRIPT = path.join(here, 'first-paint.js');
  const execAt = performance.timeOrigin + performance.now();
  const child = startGroup(command, { env, stdio: ['ignore', 'ignore', 'pipe'], cwd: path.dirname(command[0]) });
  try {
    const report = await waitForBenchMessage(child, (m) => m.event === 'first-paint', 60_000);
    // A milestone the page never reached comes back as null.
    const since = (ms) => (typeof ms === 'number' ? report.timeOrigin + ms - execAt : NaN);
    return {
      paint: since(report.paint),
      navigation: since(0),
      document: since(report.documentReceived),
      rendered: since(report.rendered),
      loaded: since(report.domContentLoaded),
    };
  } finally {
    await child.stopGroup();
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

const results = { bare: [], program: [], small: [] };
try {
  // Interleaved, so a busy moment of the machine hits all three alike.
  for (let run = 0; run < runs; run++) {
    for (const name of Object.keys(programs)) results[name].push(await firstPaint(programs[name]));
  }
} finally {
  rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}

const load = readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
console.log(`== desktop window start-up, exec -> first contentful paint (min / median / max of ${runs} runs; load ${load})`);
const rows = [
  ['bare GTK + WebKitGTK, blank page + style sheet', 'bare'],
  ['the program, the same blank page', 'small'],
  ['the program, its interface', 'program'],
];
for (const [label, name] of rows) console.log(`  ${label.padEnd(48)} ${spread(results[name].map((r) => r.paint), 0, ' ms')}`);
const ratios = (name) => results[name].map((r, i) => r.paint / results.bare[i].paint);
console.log(`  ratio interface / bare (run by run)               ${spread(ratios('program'), 2)}   goal <= 1.5`);
console.log(`  ratio blank page in the program / bare            ${spread(ratios('small'), 2)}`);
console.log('  where the time goes (medians, ms after exec):');
console.log('    window            navigation  document  DOMContentLoaded  first render  first paint');
for (const [label, name] of rows) {
  const m = (key) => median(results[name].map((r) => r[key]).filter(Number.isFinite));
  const cell = (key, width) => (Number.isFinite(m(key)) ? m(key).toFixed(0) : '-').padStart(width);
  console.log(
    `    ${name.padEnd(16)} ${cell('navigation', 11)} ${cell('document', 9)} ${cell('loaded', 17)} ${cell('rendered', 13)} ${cell('paint', 12)}`,
  );
}
