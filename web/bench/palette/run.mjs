// Model palette benchmark in Chromium. Prints figures; asserts nothing.
//   node bench/palette/run.mjs
// Measures, inside the page from the key event's own time stamp:
//  - opening the palette with Ctrl+K over 5 and over 500 installed models;
//  - filtering 500 installed models, one key stroke at a time.
// "work" ends when the update the key caused is laid out; "frame" when the
// next frame after it has run (adds paint and the wait for that frame).
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../e2e/support/chromium.mjs';
import { serveBuild } from '../support/serve-build.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const outDir = process.env.PALETTE_BENCH_OUT ?? '/tmp/kavelund-palette-bench';
const OPENINGS = 10;
// Narrowing, widening and a miss: each key stroke is one sample.
const STROKES = ['c', 'o', 'd', 'e', 'r', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'l', 'l', 'a', 'm', 'a', 'x', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace', ':', '7', 'b'];

async function openings(page, models) {
  await page.evaluate((count) => window.__paletteBench.seed(count), models);
  const samples = [];
  for (let i = 0; i < OPENINGS; i++) {
    await page.evaluate(() => window.__paletteBench.expectOpen());
    await page.keyboard.press('Control+k');
    samples.push(await page.evaluate(() => window.__paletteBench.sample()));
    if (process.env.PALETTE_BENCH_VERBOSE) console.log('open', models, JSON.stringify(samples.at(-1)));
    await page.keyboard.press('Escape');
    await page.locator('[role=dialog]').waitFor({ state: 'detached' });
  }
  return samples;
}

async function filtering(page) {
  await page.evaluate(() => window.__paletteBench.seed(500));
  await page.keyboard.press('Control+k');
  await page.locator('[role=dialog] input').waitFor();
  const samples = [];
  for (const key of STROKES) {
    await page.evaluate(() => window.__paletteBench.expectFilter());
    await page.keyboard.press(key);
    const sample = await page.evaluate(() => window.__paletteBench.sample());
    samples.push({ ...sample, key, rows: await page.evaluate(() => window.__paletteBench.rowCount()) });
  }
  return samples;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const fmt = (n) => n.toFixed(1).padStart(7);

function line(name, samples) {
  const work = samples.map((s) => s.workMs);
  const frame = samples.map((s) => s.frameMs);
  console.log(
    `${name.padEnd(34)}${fmt(work[0])}${fmt(median(work))}${fmt(Math.max(...work))}   ${fmt(median(frame))}${fmt(Math.max(...frame))}`,
  );
}

async function main() {
  await build({ configFile: path.join(here, 'vite.config.ts') });
  const server = await serveBuild(outDir, 'bench/palette/index.html');
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_FLAGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    page.on('crash', () => console.error('page crashed'));
    page.on('pageerror', (e) => console.error('page error', e));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => '__paletteBench' in window);
    const open5 = await openings(page, 5);
    const open500 = await openings(page, 500);
    const filter = await filtering(page);
    console.log('model palette benchmark (ms; goals: open <= 50, filter 500 models <= 8 per key stroke)');
    console.log(`${''.padEnd(34)}  first median    max   frame median    max`);
    line('open with Ctrl+K, 5 models', open5);
    line('open with Ctrl+K, 500 models', open500);
    line('filter 500 models, per key stroke', filter);
    if (process.env.PALETTE_BENCH_VERBOSE) {
      for (const s of filter) console.log(`  ${s.key.padEnd(10)} ${String(s.rows).padStart(4)} rows ${fmt(s.workMs)} ${fmt(s.frameMs)}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
