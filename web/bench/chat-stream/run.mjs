// Chat streaming benchmark in Chromium. Prints figures; asserts nothing.
//   node bench/chat-stream/run.mjs [--tokens 20000] [--runs 5]
// CHAT_BENCH_VERBOSE=1 lists long tasks and page messages; CHAT_BENCH_PROBE=1 also
// logs slow redraws; CHAT_BENCH_MINIFY=0 keeps names readable for a profiler.
// Builds the benchmark page, serves it on the loopback, and measures, each
// run side by side (min / median / max over the runs):
//  - main-thread time and long tasks while a 20,000-token markdown answer
//    streams in small pieces into a conversation of 500 earlier messages,
//    against the floor: the same pieces appended as plain text to one element;
//  - the same with a code-heavy answer (a 400-line fence without a language,
//    then a long table), against its own floor;
//  - the median gap between frames that showed a change while pieces arrive;
//  - the main-thread cost per 1,000 tokens near the end against near the start;
//  - the share of the main thread spent in storage writes, with a large
//    stored history (a stored document of 5 MB by default; Chromium's quota
//    is about 5.2 million characters), and whether the whole reply was stored;
//  - switching from another conversation to the long one.
// CHAT_BENCH_ONLY=floor,chat,codeFloor,code,stored picks cases for a quick look.
// CHAT_BENCH_BASE=<another checkout's web folder> measures its build beside this one.
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../e2e/support/chromium.mjs';
import { serveBuild } from '../support/serve-build.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const outDir = process.env.CHAT_BENCH_OUT ?? '/tmp/kavelund-chat-bench';
const tokensArg = process.argv.indexOf('--tokens');
const tokens = tokensArg > 0 ? Number(process.argv[tokensArg + 1]) : 20000;
const runsArg = process.argv.indexOf('--runs');
const runs = runsArg > 0 ? Number(process.argv[runsArg + 1]) : 5;
// CHAT_BENCH_ONLY=stored,chat measures only those cases (for a quick look).
const only = (process.env.CHAT_BENCH_ONLY ?? '').split(',').filter(Boolean);

async function measure(browser, origin, { mode, variant = 'prose', stored = 0 }) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  if (process.env.CHAT_BENCH_VERBOSE) page.on('console', (m) => console.log(mode, 'page:', m.text()));
  page.setDefaultTimeout(300_000);
  const query = `tokens=${tokens}&mode=${mode}&variant=${variant}&stored=${stored}`;
  await page.goto(`${origin}/?${query}${process.env.CHAT_BENCH_PROBE ? '&probe=1' : ''}`);
  await page.waitForFunction(() => '__bench' in window);
  const ids = await page.evaluate(() => window.__bench.seedHistory());
  // Let the history finish drawing before anything is measured.
  await page.waitForTimeout(3000);
  await page.evaluate(() => {
    window.__bench.longTasks.splice(0);
    window.__bench.take();
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () =>
    Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metric();
  const runStart = await page.evaluate(() => performance.now());
  let finished = false;
  const running = page
    .evaluate((m) => (m === 'floor' ? window.__bench.runFloor() : window.__bench.runChat()), mode)
    .finally(() => (finished = true));
  // Main-thread time against the share of the answer sent so far.
  const samples = [];
  while (!finished) {
    const [m, progress] = await Promise.all([metric(), page.evaluate(() => window.__bench.progress())]);
    samples.push({ progress, taskMs: (m.TaskDuration - before.TaskDuration) * 1000 });
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  const wallMs = await running;
  const after = await metric();
  const longTasks = await page.evaluate(() => window.__bench.longTasks.splice(0));
  const taken = await page.evaluate(() => window.__bench.take());
  const storedWhole = mode === 'chat' && (await page.evaluate(() => window.__bench.replyStored()));
  let switchMs = [];
  if (mode === 'chat' && variant === 'prose' && stored === 0) {
    await page.evaluate((id) => window.__bench.switchTo(id), ids.otherId);
    await page.waitForTimeout(300);
    for (let i = 0; i < 3; i++) {
      switchMs.push(await page.evaluate((id) => window.__bench.switchTo(id), ids.historyId));
      await page.evaluate((id) => window.__bench.switchTo(id), ids.otherId);
      await page.waitForTimeout(200);
    }
  }
  await page.close();
  const taskMs = (after.TaskDuration - before.TaskDuration) * 1000;
  const marks = taken.updates.filter((t) => t >= runStart && t <= taken.endedAt);
  const gaps = marks.slice(1).map((t, i) => t - marks[i]);
  return {
    wallMs,
    taskMs,
    longTasks,
    longest: longTasks.length ? Math.max(...longTasks) : 0,
    gapMs: gaps.length ? median(gaps) : NaN,
    growth: costGrowth(samples),
    storageShare: taken.storageMs / taskMs,
    storedWhole,
    switchMs,
  };
}

/** Cost per 1,000 tokens over the last fifth of the answer against the first fifth. */
function costGrowth(samples) {
  const at = (p) => {
    const i = samples.findIndex((s) => s.progress >= p);
    return i < 0 ? samples.at(-1) : samples[i];
  };
  const cost = (from, to) => {
    const a = at(from);
    const b = at(to);
    return (b.taskMs - a.taskMs) / Math.max(1e-9, b.progress - a.progress);
  };
  return cost(0.75, 0.95) / cost(0.05, 0.25);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const spread = (values, digits = 0, unit = '') => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return 'n/a';
  return [sorted[0], median(sorted), sorted.at(-1)].map((v) => `${v.toFixed(digits)}${unit}`).join(' / ');
};

// CHAT_BENCH_BASE=<another checkout's web folder> also builds that tree's page
// and measures both side by side, in alternating order, in every run.
async function buildPage(webDir, out) {
  process.env.CHAT_BENCH_OUT = out;
  await build({ configFile: path.join(webDir, 'bench/chat-stream/vite.config.ts') });
  return serveBuild(out, 'bench/chat-stream/index.html');
}

function report(results, label) {
  const ratio = (a, b) => results[a].map((r, i) => r.taskMs / (results[b][i]?.taskMs ?? NaN));
  const of = (name, key) => results[name].map((r) => r[key]);
  return [
    ['main-thread ms, floor (plain text)', spread(of('floor', 'taskMs'))],
    ['main-thread ms, chat page', spread(of('chat', 'taskMs'))],
    ['main-thread ratio to the floor (goal <= 2x)', spread(ratio('chat', 'floor'), 2, 'x')],
    ['long tasks > 50 ms (goal 0)', spread(of('chat', 'longTasks').map((l) => l.length))],
    ['longest task ms', spread(of('chat', 'longest'))],
    ['median gap between visible updates ms (goal <= 50)', spread(of('chat', 'gapMs'))],
    ['  the floor, for comparison', spread(of('floor', 'gapMs'))],
    ['cost per 1,000 tokens, end vs start (goal <= 1.2x)', spread(of('chat', 'growth'), 2, 'x')],
    ['code-heavy: main-thread ratio to its floor (goal <= 2x)', spread(ratio('code', 'codeFloor'), 2, 'x')],
    ['code-heavy: long tasks > 50 ms', spread(of('code', 'longTasks').map((l) => l.length))],
    ['code-heavy: longest task ms', spread(of('code', 'longest'))],
    ['code-heavy: median gap between visible updates ms', spread(of('code', 'gapMs'))],
    ['code-heavy: cost per 1,000 tokens, end vs start', spread(of('code', 'growth'), 2, 'x')],
    ['large history: storage write share of main thread (goal <= 10 %)', spread(of('stored', 'storageShare').map((v) => v * 100), 1, ' %')],
    ['large history: runs whose stored reply holds the whole answer', `${of('stored', 'storedWhole').filter(Boolean).length} of ${results.stored.length}`],
    ['large history: main-thread ratio to the floor', spread(ratio('stored', 'floor'), 2, 'x')],
    ['large history: median gap between visible updates ms', spread(of('stored', 'gapMs'))],
    ['switch to the 500-message conversation ms', spread(results.chat.flatMap((r) => r.switchMs))],
    ['load average (1 min) per run', spread(results.load, 1)],
  ].map(([name, value]) => [name, label, value]);
}

async function main() {
  const pages = [];
  if (process.env.CHAT_BENCH_BASE) pages.push({ label: 'before', server: await buildPage(process.env.CHAT_BENCH_BASE, `${outDir}-base`) });
  pages.push({ label: pages.length ? 'after' : '', server: await buildPage(path.resolve(here, '../..'), outDir) });
  const browser = await chromium.launch({
    executablePath: CHROMIUM_PATH,
    args: CHROMIUM_FLAGS,
  });
  const configs = {
    floor: { mode: 'floor' },
    chat: { mode: 'chat' },
    codeFloor: { mode: 'floor', variant: 'code' },
    code: { mode: 'chat', variant: 'code' },
    // CHAT_BENCH_STORED sets the stored document's characters.
    stored: { mode: 'chat', stored: Number(process.env.CHAT_BENCH_STORED ?? 5_000_000) },
  };
  const results = pages.map(() => ({ load: [], ...Object.fromEntries(Object.keys(configs).map((k) => [k, []])) }));
  try {
    for (let run = 0; run < runs; run++) {
      for (const [name, config] of Object.entries(configs)) {
        if (only.length > 0 && !only.includes(name)) continue;
        // Alternate which build goes first, so neither always meets the same moment of load.
        const order = pages.map((_, i) => i);
        if (run % 2 === 1) order.reverse();
        for (const i of order) {
          const origin = `http://127.0.0.1:${pages[i].server.address().port}`;
          results[i][name].push(await measure(browser, origin, config));
        }
      }
      for (const r of results) r.load.push(os.loadavg()[0]);
      console.log(`run ${run + 1} of ${runs} done (load average ${os.loadavg()[0].toFixed(1)})`);
    }
  } finally {
    await browser.close();
    for (const page of pages) page.server.close();
  }
  console.log(`chat stream benchmark: ${tokens} tokens into a conversation of 500 messages, ${runs} runs`);
  console.log(`load average (1, 5, 15 min): ${os.loadavg().map((v) => v.toFixed(1)).join(', ')}; min / median / max`);
  const tables = pages.map((page, i) => report(results[i], page.label));
  for (let row = 0; row < tables[0].length; row++) {
    for (const table of tables) {
      const [name, label, value] = table[row];
      console.log(`${(label ? `${name} [${label}]` : name).padEnd(75)}${value}`);
    }
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
