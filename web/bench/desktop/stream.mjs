// The chat stream in the desktop window (WebKitGTK). Prints figures; asserts nothing.
//   scripts/with-display.sh node web/bench/desktop/stream.mjs [build folder] [--tokens 5000] [--runs 5]
//     [--against other/build]
//   --against measures another build folder's program beside this one in
//   every run, in alternating order (a copy of an older build, for instance);
//   DESKTOP_BENCH_STORED=5000000 sets the other stored conversations' characters;
//   DESKTOP_BENCH_ONLY=floor,chat,codeFloor,code,stored picks cases;
//   DESKTOP_BENCH_VERBOSE=1 prints each run's raw figures;
//   DESKTOP_BENCH_DRAWS=1 also reads what the window repainted while the
//   answer streamed (the rectangles of each draw, from the program's bench hook).
// The same scripted answer as bench/chat-stream (5,000 tokens here), streamed into a
// 500-message conversation of the real interface in the program's window
// (started from the build folder with a fresh home; it starts the stand-in
// server as it would the real one), against the floor: the same pieces
// appended as plain text to one element of the same window. Per run, side by
// side (min / median / max over the runs):
//  - main-thread time: CPU time of the web process's main thread (/proc),
//    and of all its threads (WebKitGTK paints on threads of its own);
//  - long tasks: WebKitGTK has no 'longtask' entries, so a 10 ms timer chain
//    stands in: each firing over 50 ms late counts as one long task;
//  - the median gap between frames that showed a change while pieces arrive;
//  - cost per 1,000 tokens over the last fifth against the first;
//  - with 5 MB of other stored conversations: each write of the conversation
//    document to WebKitGTK's local storage, and the share of the main thread
//    spent in storage writes; whether the whole reply was stored; and, for
//    comparison, the plain read-change-write of the whole stored document.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { median, spread, waitForBenchMessage } from './support.mjs';
import { bundlePageScript, commandLine, pageEnd, withWindow } from './window.mjs';

const { buildFolder, argument, option } = commandLine();
const against = argument('against');
const builds = against
  ? [
      { label: 'before', folder: path.resolve(against) },
      { label: 'after', folder: buildFolder },
    ]
  : [{ label: '', folder: buildFolder }];
const tokens = option('tokens', 5000);
const runs = option('runs', 5);
const stored = Number(process.env.DESKTOP_BENCH_STORED ?? 5_000_000);
const TICKS_PER_SECOND = 100;
const only = (process.env.DESKTOP_BENCH_ONLY ?? '').split(',').filter(Boolean);

/** CPU milliseconds of a process's main thread, or of all its threads. */
function mainThreadMs(pid, wholeProcess = false) {
  const stat = readFileSync(wholeProcess ? `/proc/${pid}/stat` : `/proc/${pid}/task/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return ((Number(fields[11]) + Number(fields[12])) / TICKS_PER_SECOND) * 1000;
}

function webProcessOf(pid) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parent === pid && readFileSync(`/proc/${entry}/comm`, 'utf8').startsWith('WebKitWebProces')) return Number(entry);
    } catch {
      // The process ended while we looked.
    }
  }
  return null;
}

const work = mkdtempSync(path.join(tmpdir(), 'kav-stream-'));
const script = await bundlePageScript(work, 'stream-probe.ts');

const measure = (config, buildFolder) =>
  withWindow(
    {
      work,
      buildFolder,
      script,
      configName: '__kavBenchConfig',
      config: { tokens, ...config },
      env: reportDraws ? { KAVELUND_BENCH_DRAWS: '1' } : {},
    },
    (child) => measureWindow(config, child),
  );

async function measureWindow(config, child) {
  const marks = {};
  let web = null;
  let seeded = null;
  const draws = { streaming: false, areas: [], wide: 0, width: 0 };
  const readMark = (m) => {
    if (m.event === 'draw') countDraw(draws, m.rects);
    if (m.event === 'seeded') seeded = m;
    web ??= webProcessOf(child.pid);
    if (m.event === 'start') draws.streaming = true;
    if (web && m.event === 'start') {
      marks.start = mainThreadMs(web);
      marks.processStart = mainThreadMs(web, true);
    }
    if (web && m.event === 'progress') marks[m.progress] = mainThreadMs(web);
  };
  const end = await pageEnd(child, readMark);
  const taskMs = mainThreadMs(web) - marks.start;
  const processMs = mainThreadMs(web, true) - marks.processStart;
  const last = await waitForBenchMessage(child, (m) => m.event === 'stored', 30_000).catch(() => ({ complete: false }));
  const plain = config.stored > 0 ? await waitForBenchMessage(child, (m) => m.event === 'document-writes', 60_000) : null;
  const cost = (a, b) => (marks[b] - marks[a]) / (b - a);
  const gaps = end.updates.slice(1).map((t, i) => t - end.updates[i]);
  return {
    taskMs,
    processMs,
    wallMs: end.wallMs,
    longTasks: end.longTasks,
    longTaskSource: end.longTaskSource,
    longest: end.longTasks.length ? Math.max(...end.longTasks) : 0,
    gapMs: gaps.length ? median(gaps) : NaN,
    growth: cost(0.75, 0.95) / cost(0.05, 0.25),
    storageShare: end.storageMs / taskMs,
    writes: end.storageWrites,
    storedComplete: last.complete,
    plainWrites: plain?.writes ?? [],
    seeded,
    draws,
  };
}

const reportDraws = process.env.DESKTOP_BENCH_DRAWS === '1';

/** Adds one draw's rectangles to the run's figures (counted while the answer streams). */
function countDraw(draws, rects) {
  const right = Math.max(0, ...rects.map(([x, , w]) => x + w));
  draws.width = Math.max(draws.width, right);
  if (!draws.streaming || rects.length === 0) return;
  draws.areas.push(rects.reduce((sum, [, , w, h]) => sum + w * h, 0));
  const left = Math.min(...rects.map(([x]) => x));
  if (right - left >= 0.9 * draws.width) draws.wide += 1;
}

const configs = {
  floor: { mode: 'floor', variant: 'prose', stored: 0 },
  chat: { mode: 'chat', variant: 'prose', stored: 0 },
  codeFloor: { mode: 'floor', variant: 'code', stored: 0 },
  code: { mode: 'chat', variant: 'code', stored: 0 },
  stored: { mode: 'chat', variant: 'prose', stored },
};
const results = Object.fromEntries(builds.map((b) => [b.label, Object.fromEntries(Object.keys(configs).map((k) => [k, []]))]));
const loads = [];
try {
  for (let run = 0; run < runs; run++) {
    for (const [name, config] of Object.entries(configs)) {
      if (only.length !== 0 && !only.includes(name)) continue;
      // Alternate which build goes first, so neither always meets a warmer machine.
      for (const { label, folder } of run % 2 ? [...builds].reverse() : builds) {
        const result = await measure(config, folder);
        results[label][name].push(result);
        if (process.env.DESKTOP_BENCH_VERBOSE) {
          const { wallMs, taskMs, processMs, longTasks, gapMs, writes } = result;
          console.log(label, name, JSON.stringify({ wallMs, taskMs, processMs, longTasks: longTasks.map(Math.round), gapMs, writes: writes.map(Math.round) }));
        }
      }
    }
    loads.push(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);
    console.log(`run ${run + 1} of ${runs} done (load ${loads.at(-1)})`);
  }
} finally {
  rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}

for (const { label, folder } of builds) {
  const heading = label ? ` (${label}: ${folder})` : '';
  console.log(`== the chat stream in the desktop window${heading}, ${tokens} tokens (min / median / max of ${runs} runs; load ${loads.join(', ')})`);
  report(results[label]);
}

function report(results) {
  const pick = (name, key) => results[name].map((r) => r[key]);
  const ratio = (name, floor) => results[name].map((r, i) => r.taskMs / results[floor][i]?.taskMs);
  const source = Object.values(results).flat()[0]?.longTaskSource ?? '?';
  const row = (label, text) => console.log(`  ${label.padEnd(46)} ${text}`);
  for (const [name, floor, label] of [
    ['chat', 'floor', 'prose answer'],
    ['code', 'codeFloor', 'code-heavy answer'],
    ['stored', 'floor', `prose, ${(stored / 1e6).toFixed(1)} M characters of other conversations`],
  ]) {
    if (!results[name].length) continue;
    console.log(`  ${label}:`);
    if (results[floor].length) {
      row('floor main-thread time', spread(pick(floor, 'taskMs'), 0, ' ms'));
      row('main-thread time', spread(pick(name, 'taskMs'), 0, ' ms'));
      row('against the floor', `${spread(ratio(name, floor), 2)}   goal <= 2`);
      row('web process, all threads (painting too)', spread(pick(name, 'processMs'), 0, ' ms'));
      row('  the floor', spread(pick(floor, 'processMs'), 0, ' ms'));
    } else {
      row('main-thread time', spread(pick(name, 'taskMs'), 0, ' ms'));
    }
    row(`long tasks (${source}), count`, `${spread(results[name].map((r) => r.longTasks.length))}   goal 0`);
    row('longest', `${spread(pick(name, 'longest'), 0, ' ms')}   goal <= 50 ms`);
    row('visible update gap, median', `${spread(pick(name, 'gapMs'), 0, ' ms')}   goal <= 50 ms`);
    row('cost per 1,000 tokens, end / start', `${spread(pick(name, 'growth'), 2)}   goal <= 1.2`);
    if (name === 'stored') {
      const seeded = results[name][0]?.seeded;
      if (seeded?.refused) row('stored history refused', seeded.refused);
      row('stored document at start', `${((seeded?.characters ?? 0) / 1e6).toFixed(2)} M characters`);
      row('one conversation write, median per run', spread(results[name].map((r) => median(r.writes)), 1, ' ms'));
      row('one conversation write, longest per run', spread(results[name].map((r) => Math.max(...r.writes)), 1, ' ms'));
      row('writes per run', spread(results[name].map((r) => r.writes.length)));
      for (const step of ['parse', 'serialise', 'store']) {
        const label = { parse: 'read and parse', serialise: 'serialise', store: 'localStorage.setItem' }[step];
        row(`whole document: ${label}, median per run`, spread(results[name].map((r) => median(r.plainWrites.map((w) => w[step]))), 1, ' ms'));
      }
      row('storage share of the main thread', `${spread(pick(name, 'storageShare').map((s) => s * 100), 1, ' %')}   goal <= 10 %`);
    }
    if (reportDraws) {
      const draws = results[name].map((r) => r.draws);
      row('repaints while streaming, per second', spread(draws.map((d, i) => d.areas.length / (results[name][i].wallMs / 1000)), 1));
      row('  area of one, median', spread(draws.map((d) => median(d.areas) / 1000), 0, ' k pixels'));
      row('  area per second', spread(draws.map((d, i) => d.areas.reduce((a, b) => a + b, 0) / results[name][i].wallMs / 1000), 2, ' M pixels'));
      row('  across the window\'s width (>= 90 %)', spread(draws.map((d) => d.wide)));
    }
    row('whole reply stored after the stream', `${results[name].filter((r) => r.storedComplete).length} of ${results[name].length} runs`);
  }
}
