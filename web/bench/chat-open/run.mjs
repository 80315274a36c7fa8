// Opening a 500-message conversation in Chromium. Prints figures; asserts nothing.
//   node bench/chat-open/run.mjs [--runs 5]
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
process.env.CHAT_BENCH_OUT ??= '/tmp/kavelund-chat-open-bench';
const outDir = process.env.CHAT_BENCH_OUT;
const runsArg = process.argv.indexOf('--runs');
const runs = runsArg > 0 ? Number(process.argv[runsArg + 1]) : 5;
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

async function main() {
  await build({ configFile: path.join(here, '../chat-stream/vite.config.ts') });
  const server = await serveBuild(outDir, 'bench/chat-stream/index.html');
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_FLAGS });
  const cold = [];
  const warm = [];
  try {
    for (let i = 0; i < runs; i++) {
      const result = await run(browser, origin);
      cold.push(result.cold);
      warm.push(...result.warm);
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(
    `opening a 500-message conversation, ${runs} runs, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`,
  );
  console.log(`${''.padEnd(20)}${'min'.padStart(7)}${'median'.padStart(7)}${'max'.padStart(7)}   long tasks from the switch on (count, longest ms)`);
  for (const [name, samples, goal] of [
    ['cold (after reload)', cold, 150],
    ['warm', warm, 100],
  ]) {
    const tasks = samples.flatMap((s) => s.longTasks);
    const longest = tasks.length ? Math.max(...tasks).toFixed(0) : '-';
    console.log(
      `${name.padEnd(20)}${stats(samples.map((s) => s.ms)).join('')} ms   ${tasks.length}, ${longest}   (goal <= ${goal} ms, no long task)`,
    );
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
