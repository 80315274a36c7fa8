// Export and import of 5 MB of conversations in Chromium with real page
// storage. Prints figures; asserts nothing.
//   node bench/conversation-transfer/run.mjs [--chars 5000000] [--rounds 7]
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
  const exportText = [];
  const exportFile = [];
  const importFile = [];
  for (let round = 0; round < rounds; round++) {
    exportText.push(await page.evaluate(() => window.__bench.exportTextOnce()));
    exportFile.push(await page.evaluate(() => window.__bench.exportOnce()));
    importFile.push(await page.evaluate(() => window.__bench.importOnce()));
  }
  console.log(`conversation document: ${(size / 1e6).toFixed(2)} M characters, ${rounds} rounds`);
  console.log(`export (read the stored text):          ${figures(exportText)}`);
  console.log(`export (text to a downloaded file):     ${figures(exportFile)}   goal <= 200 ms`);
  console.log(`import (file read, check, store, list): ${figures(importFile)}   goal <= 300 ms`);
} finally {
  await browser.close();
  server.close();
}
