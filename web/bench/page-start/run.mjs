// Page start-up in Chromium against a blank page with the same style sheet.
// Prints figures; asserts nothing. Needs `npm run build` first (serves dist/).
//   node bench/page-start/run.mjs [--runs 7] [--dist build/folder [--dist another/one]]
// Each run loads every build and the blank page in fresh browser contexts
// (empty cache), one after the other, so their ratios are taken under the same
// machine load; two builds are compared side by side. Figures:
//  - first contentful paint of the interface and of the blank page;
//  - "input ready": the first frame with the chat input on screen and enabled,
//    seen from inside the page and reported on the console (a driver's poll
//    would wait for the load event and run its own script in the page).
import os from 'node:os';
import path from 'node:path';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../e2e/support/chromium.mjs';
import { serveBuildApart } from '../support/serve-build.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const runs = Number(option('--runs', 7));
const given = process.argv.flatMap((arg, i) => (arg === '--dist' && process.argv[i + 1] ? [process.argv[i + 1]] : []));
const dists = (given.length > 0 ? given : [path.join(here, '../../dist')]).map((dist) => path.resolve(dist));

const firstPaint = () =>
  new Promise((resolve) => {
    const seen = performance.getEntriesByName('first-contentful-paint')[0];
    if (seen) return resolve(seen.startTime);
    new PerformanceObserver((list, observer) => {
      observer.disconnect();
      resolve(list.getEntries()[0].startTime);
    }).observe({ type: 'paint', buffered: true });
  });

async function load(browser, url, { waitForInput }) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
  // The chat page, not the one-time welcome page, is what opens on later starts.
  await context.addInitScript(() => {
    localStorage.setItem('Kavelund-startup-page-seen', '1');
    const frame = () => {
      const input = document.querySelector('textarea');
      if (input && !input.disabled) console.log(`input ready ${performance.now()}`);
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const page = await context.newPage();
  // No server behind the page: its requests fail at once rather than wait.
  await page.route(/\/(api|v1)\//, (route) => route.fulfill({ status: 503, body: '' }));
  const ready = waitForInput
    ? page.waitForEvent('console', { predicate: (message) => message.text().startsWith('input ready '), timeout: 60_000 })
    : null;
  await page.goto(url, { waitUntil: waitForInput ? 'commit' : 'load' });
  const inputReady = ready ? Number((await ready).text().slice('input ready '.length)) : undefined;
  const fcp = await page.evaluate(firstPaint);
  await context.close();
  return { fcp, inputReady };
}

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted.at(-1) };
};
const row = (name, values, unit = 'ms') => {
  const { min, median, max } = stats(values);
  const f = (v) => (unit === 'x' ? v.toFixed(2) : v.toFixed(0));
  console.log(`${name.padEnd(34)}${f(min).padStart(8)}${f(median).padStart(8)}${f(max).padStart(8)} ${unit}`);
};

async function main() {
  const builds = [];
  for (const dist of dists) {
    const html = await readFile(path.join(dist, 'index.html'), 'utf8');
    const styleSheet = /<link rel="stylesheet"[^>]*>/.exec(html)?.[0];
    if (!styleSheet) throw new Error(`${dist}/index.html has no style sheet: run npm run build first`);
    const server = await serveBuildApart(dist, 'index.html');
    const blank = `<!doctype html><html lang="en"><head><meta charset="UTF-8" />${styleSheet}</head><body><p>ORVIK</p></body></html>`;
    builds.push({ dist, server, origin: `http://127.0.0.1:${server.port}`, blank, fcp: [], input: [], bare: [] });
  }
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_FLAGS });
  try {
    for (let i = 0; i < runs; i++) {
      for (const build of builds) {
        const page = await load(browser, `${build.origin}/`, { waitForInput: true });
        build.fcp.push(page.fcp);
        build.input.push(page.inputReady);
        build.bare.push((await loadBlank(browser, build.origin, build.blank)).fcp);
      }
    }
  } finally {
    await browser.close();
    for (const build of builds) build.server.close();
  }
  console.log(`page start-up in Chromium, ${runs} runs, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  for (const { dist, fcp, input, bare } of builds) {
    console.log(`\n${dist}`);
    console.log(`${''.padEnd(34)}${'min'.padStart(8)}${'median'.padStart(8)}${'max'.padStart(8)}`);
    row('blank page, first contentful paint', bare);
    row('interface, first contentful paint', fcp);
    row('interface, chat input ready', input);
    row('ratio first paint (goal <= 3x)', fcp.map((v, i) => v / bare[i]), 'x');
    row('ratio input ready (goal <= 5x)', input.map((v, i) => v / bare[i]), 'x');
  }
}

async function loadBlank(browser, origin, blank) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.route(`${origin}/blank`, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: blank }));
  await page.goto(`${origin}/blank`);
  const fcp = await page.evaluate(firstPaint);
  await context.close();
  return { fcp };
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
