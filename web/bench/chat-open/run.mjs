// Opening a 500-message conversation in Chromium. Prints figures; asserts nothing.
//   node bench/chat-open/run.mjs [--runs 5] [--against other/web/folder]
// With --against, the same page built from another checkout's sources runs
// too, alternating with this one run by run, so both face the same load.
// Uses the chat streaming benchmark's page (the real chat page, seeded with a
// long conversation) and measures, from the switch until the last message is
// painted:
//  - cold: the first open after a reload (nothing of the conversation drawn or
//    cached yet, the markdown renderer not yet evaluated), one per run;
//  - warm: switching back to it from an empty conversation, five per run;
//  - long tasks (> 50 ms) from the switch to a second after the open.
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../e2e/support/chromium.mjs';
import { serveBuild } from '../support/serve-build.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const outDir = process.env.CHAT_BENCH_OUT ?? '/tmp/kavelund-chat-open-bench';
const option = (name) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
};
const runs = Number(option('--runs') ?? 5);
const against = option('--against');
const WARM_PER_RUN = 5;

/** Opens the conversation and returns the time to its painted end and the long tasks of the next second. */
async function open(page, id) {
  await page.evaluate(() => window.__bench.longTasks.splice(0));
  const ms = await page.evaluate((target) => window.__bench.switchTo(target), id);
  await page.waitForTimeout(1000);
  const longTasks = await page.evaluate(() => window.__bench.longTasks.splice(0));
  return { ms, longTasks };
}

async function run(browser, origin) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  page.setDefaultTimeout(120_000);
  await page.goto(`${origin}/?tokens=10`);
  await page.waitForFunction(() => '__bench' in window);
  const ids = await page.evaluate(() => window.__bench.seedHistory());
  await page.evaluate((id) => window.__bench.switchTo(id), ids.otherId);
  // The conversations are stored; after the reload nothing of them is drawn yet.
  await page.waitForTimeout(1500);
  await page.reload();
  await page.waitForFunction(() => '__bench' in window);
  await page.waitForTimeout(1000);
  const cold = await open(page, ids.historyId);
  const warm = [];
  for (let i = 0; i < WARM_PER_RUN; i++) {
    await page.evaluate((id) => window.__bench.switchTo(id), ids.otherId);
    await page.waitForTimeout(300);
    warm.push(await open(page, ids.historyId));
  }
  await page.close();
  return { cold, warm };
}

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return [sorted[0], sorted[Math.floor(sorted.length / 2)], sorted.at(-1)].map((v) => v.toFixed(0).padStart(7));
};

/** Builds the benchmark page of the web folder `web` into `out` and serves it. */
async function serveBenchPage(web, out) {
  process.env.CHAT_BENCH_OUT = out;
  await build({ configFile: path.join(web, 'bench/chat-stream/vite.config.ts') });
  const server = await serveBuild(out, 'bench/chat-stream/index.html');
  return { name: web, server, origin: `http://127.0.0.1:${server.address().port}`, cold: [], warm: [] };
}

async function main() {
  const pages = [await serveBenchPage(path.resolve(here, '../..'), outDir)];
  if (against) pages.push(await serveBenchPage(path.resolve(against), `${outDir}-against`));
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_FLAGS });
  try {
    for (let i = 0; i < runs; i++) {
      for (const page of pages) {
        const result = await run(browser, page.origin);
        page.cold.push(result.cold);
        page.warm.push(...result.warm);
      }
    }
  } finally {
    await browser.close();
    for (const page of pages) page.server.close();
  }
  console.log(
    `opening a 500-message conversation, ${runs} runs, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`,
  );
  for (const { name, cold, warm } of pages) {
    if (pages.length > 1) console.log(`\n${name}`);
    console.log(`${''.padEnd(20)}${'min'.padStart(7)}${'median'.padStart(7)}${'max'.padStart(7)}   long tasks from the switch on (count, longest ms)`);
    for (const [label, samples, goal] of [
      ['cold (after reload)', cold, 150],
      ['warm', warm, 100],
    ]) {
      const tasks = samples.flatMap((s) => s.longTasks);
      const longest = tasks.length ? Math.max(...tasks).toFixed(0) : '-';
      console.log(
        `${label.padEnd(20)}${stats(samples.map((s) => s.ms)).join('')} ms   ${tasks.length}, ${longest}   (goal <= ${goal} ms, no long task)`,
      );
    }
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
