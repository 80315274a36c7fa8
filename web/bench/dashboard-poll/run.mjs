// Dashboard left open for 10 minutes, in Chromium against the stand-in.
// Prints figures; asserts nothing.
//   node bench/dashboard-poll/run.mjs [--minutes 10]
// DASHBOARD_BENCH_VERBOSE=1 prints every poll's figures.
// Needs the built interface packed into the stand-in's jar (see e2e/README.md).
//
// Time is Chromium's fake clock (playwright's page.clock): it stands still,
// and the benchmark moves it 5 s at a time, so every timer of the page (the
// 5 s energy poll, the 30 s statistics and savings polls, the frame's checks)
// fires as in 10 real minutes while the run takes about a minute. The
// stand-in's meter is read 120 times first, so the chart holds 120 points
// throughout. Measured:
//  - each poll's main-thread time (Chromium's TaskDuration, with the script
//    and layout shares) from moving the clock until the chart has redrawn and
//    painted;
//  - the page's JavaScript heap after a forced collection, after one minute of
//    warm-up and at the end.
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../e2e/support/chromium.mjs';
import { startStandin } from '../support/standin.mjs';

const POLL_MS = 5000;
const STATS_POLL_MS = 30_000;
const WARM_UP_POLLS = 12;
const CHART_POINTS = 120;
const minutesArg = process.argv.indexOf('--minutes');
const minutes = minutesArg > 0 ? Number(process.argv[minutesArg + 1]) : 10;
const polls = Math.round((minutes * 60_000) / POLL_MS);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const CHART_LINE = '[data-testid="power-chart"] path.recharts-line-curve';

async function main() {
  const standin = await startStandin();
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_FLAGS });
  try {
    for (let i = 0; i < CHART_POINTS; i++) await fetch(`${standin.base}/v1/telemetry/energy`);
    const context = await browser.newContext({
      // The frame's backdrop drifts without end; its repaints are no part of a poll.
      reducedMotion: 'reduce',
      serviceWorkers: 'block',
      viewport: { width: 1280, height: 800 },
      storageState: {
        cookies: [],
        origins: [{ origin: standin.base, localStorage: [{ name: 'Kavelund-startup-page-seen', value: '1' }] }],
      },
    });
    const page = await context.newPage();
    page.setDefaultTimeout(60_000);
    const start = Date.now();
    await page.clock.install({ time: start });
    await page.clock.pauseAt(start + 1000);
    await page.goto(`${standin.base}/dashboard`);
    await page.locator(CHART_LINE).waitFor();
    const points = await page.locator(`${CHART_LINE}`).evaluate((p) => p.getAttribute('d').split(/[MLC]/).length);

    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await cdp.send('HeapProfiler.enable');
    const metrics = async () =>
      Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const heapAfterCollection = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      await cdp.send('HeapProfiler.collectGarbage');
      return (await cdp.send('Runtime.getHeapUsage')).usedSize;
    };

    // One window: move the clock, wait for the chart's redraw (or a fixed
    // pause when nothing is due), let it paint, and read the main-thread time.
    const measureWindow = async (advanceMs) => {
      // One observer waits in the page for the chart's redraw: no polling of the page.
      await page.getByTestId('power-chart').evaluate((chart) => {
        const line = () => chart.querySelector('path.recharts-line-curve')?.getAttribute('d');
        const drawn = line();
        window.__benchRedraw = new Promise((resolve) => {
          const observer = new MutationObserver(() => {
            if (line() === drawn) return;
            observer.disconnect();
            resolve(true);
          });
          observer.observe(chart, { attributes: true, childList: true, subtree: true });
        });
      });
      const before = await metrics();
      await page.clock.runFor(advanceMs);
      const wait = advanceMs === POLL_MS ? 4000 : 150;
      const redrawn = await Promise.race([page.evaluate(() => window.__benchRedraw), sleep(wait).then(() => false)]);
      await sleep(50); // the paint after the change
      const after = await metrics();
      const ms = (name) => (after[name] - before[name]) * 1000;
      return {
        redrawn,
        taskMs: ms('TaskDuration'),
        scriptMs: ms('ScriptDuration'),
        layoutMs: ms('LayoutDuration') + ms('RecalcStyleDuration'),
      };
    };

    const runs = [];
    let heapWarm = 0;
    for (let n = 1; n <= polls; n++) {
      const { redrawn, ...figures } = await measureWindow(POLL_MS);
      runs.push({
        n,
        redrawn,
        withStats: (n * POLL_MS) % STATS_POLL_MS === 0,
        ...figures,
      });
      if (process.env.DASHBOARD_BENCH_VERBOSE) console.log(runs.at(-1));
      if (n === WARM_UP_POLLS) heapWarm = await heapAfterCollection();
    }
    const heapEnd = await heapAfterCollection();
    // The same steps with nothing due: what the measuring itself costs.
    const quiet = [];
    for (let i = 0; i < 20; i++) quiet.push(await measureWindow(1));

    const measured = runs.filter((r) => r.n > WARM_UP_POLLS);
    const plain = measured.filter((r) => !r.withStats);
    const stats = measured.filter((r) => r.withStats);
    const sorted = (list, key) => list.map((r) => r[key]).sort((a, b) => a - b);
    const at = (list, q) => list[Math.min(list.length - 1, Math.floor(q * list.length))] ?? 0;
    const line = (name, list) => {
      const task = sorted(list, 'taskMs');
      const script = sorted(list, 'scriptMs');
      const layout = sorted(list, 'layoutMs');
      console.log(
        `${name.padEnd(34)}${String(list.length).padStart(6)}${at(task, 0.5).toFixed(2).padStart(10)}` +
          `${at(task, 0.95).toFixed(2).padStart(9)}${(task.at(-1) ?? 0).toFixed(2).padStart(9)}` +
          `${at(script, 0.5).toFixed(2).padStart(12)}${at(layout, 0.5).toFixed(2).padStart(15)}`,
      );
    };
    console.log(`dashboard open ${minutes} min (fake clock), ${polls} energy polls every ${POLL_MS / 1000} s, chart of ${points - 1} points`);
    console.log(`main-thread ms per poll after ${WARM_UP_POLLS} warm-up polls (goal < 8 ms)`);
    console.log(`${''.padEnd(34)}  runs    median      p95      max  script med  layout+style med`);
    line('energy poll', plain);
    line('energy poll + 30 s statistics', stats);
    line('all', measured);
    line('harness alone (nothing due)', quiet);
    const overhead = at(sorted(quiet, 'taskMs'), 0.5);
    console.log(`median energy poll less the harness: ${(at(sorted(plain, 'taskMs'), 0.5) - overhead).toFixed(2)} ms`);
    const missed = runs.filter((r) => !r.redrawn).length;
    if (missed) console.log(`(${missed} polls did not redraw the chart within 4 s)`);
    const mb = (bytes) => (bytes / 1024 / 1024).toFixed(2);
    console.log(
      `heap after warm-up ${mb(heapWarm)} MB, after ${minutes} min ${mb(heapEnd)} MB: growth ${((heapEnd - heapWarm) / 1024).toFixed(0)} kB (goal < 1 MB)`,
    );
    await context.close();
  } finally {
    await browser.close();
    standin.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
