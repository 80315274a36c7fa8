// Export and import of 5 MB of conversations in Chromium with real page
// storage. Prints figures; asserts nothing.
//   node bench/conversation-transfer/run.mjs [--chars 5000000] [--rounds 7]
import { cpus, loadavg } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../e2e/support/chromium.mjs';
import { serveBuild } from '../support/serve-build.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const outDir = process.env.TRANSFER_BENCH_OUT ?? '/tmp/kavelund-transfer-bench';
const option = (name, fallback) => {
  const index = process.argv.indexOf(name);
  return index > 0 ? Number(process.argv[index + 1]) : fallback;
};
const chars = option('--chars', 5_000_000);
const rounds = option('--rounds', 7);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figures = (values) => `median ${median(values).toFixed(1)} ms, max ${Math.max(...values).toFixed(1)} ms`;

await build({ configFile: path.join(here, 'vite.config.ts') });
const server = await serveBuild(outDir, 'bench/conversation-transfer/index.html');
const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: CHROMIUM_FLAGS });
try {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  page.setDefaultTimeout(120_000);
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => '__bench' in window);
  const size = await page.evaluate((n) => window.__bench.seed(n), chars);
  // Wall time is what the user waits; the page's main-thread CPU time is the
  // part a busy machine inflates least (the storage and file work in the
  // browser process is not in it).
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const threadTime = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ThreadTime')?.value ?? 0;
  const runs = { exportText: [], exportFile: [], importFile: [] };
  const cpu = { exportText: [], exportFile: [], importFile: [] };
  const once = async (name, call) => {
    const before = await threadTime();
    runs[name].push(await page.evaluate(call));
    cpu[name].push(((await threadTime()) - before) * 1000);
  };
  for (let round = 0; round < rounds; round++) {
    await once('exportText', () => window.__bench.exportTextOnce());
    await once('exportFile', () => window.__bench.exportOnce());
    await once('importFile', () => window.__bench.importOnce());
  }
  const line = (name, label, goal) =>
    console.log(`${label} wall ${figures(runs[name])}; main-thread CPU median ${median(cpu[name]).toFixed(1)} ms${goal}`);
  console.log(`conversation document: ${(size / 1e6).toFixed(2)} M characters, ${rounds} rounds, load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`);
  line('exportText', 'export (read the stored text):         ', '');
  line('exportFile', 'export (text to a downloaded file):    ', '   goal <= 200 ms');
  line('importFile', 'import (file read, check, store, list):', '   goal <= 300 ms');
} finally {
  await browser.close();
  server.close();
}
