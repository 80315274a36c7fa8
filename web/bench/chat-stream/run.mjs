// Chat streaming benchmark in Chromium. Prints figures; asserts nothing.
//   node bench/chat-stream/run.mjs [--tokens 20000]
// CHAT_BENCH_VERBOSE=1 lists long tasks and page messages; CHAT_BENCH_PROBE=1 also
// logs slow redraws; CHAT_BENCH_MINIFY=0 keeps names readable for a profiler.
// Builds the benchmark page, serves it on the loopback, and measures:
//  - main-thread time and long tasks while a 20,000-token markdown answer
//    streams in small pieces into a conversation of 500 earlier messages;
//  - the floor: the same pieces appended as plain text to one element;
//  - switching from another conversation to the long one.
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

async function measure(browser, origin, mode) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  if (process.env.CHAT_BENCH_VERBOSE) page.on('console', (m) => console.log(mode, 'page:', m.text()));
  page.setDefaultTimeout(120_000);
  await page.goto(`${origin}/?tokens=${tokens}&mode=${mode}${process.env.CHAT_BENCH_PROBE ? '&probe=1' : ''}`);
  await page.waitForFunction(() => '__bench' in window);
  const ids = await page.evaluate(() => window.__bench.seedHistory());
  // Let the history finish drawing before anything is measured.
  await page.waitForTimeout(3000);
  await page.evaluate(() => window.__bench.longTasks.splice(0));
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () =>
    Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metric();
  const wallMs = await page.evaluate(
    (m) => (m === 'floor' ? window.__bench.runFloor() : window.__bench.runChat()),
    mode,
  );
  const after = await metric();
  const longTasks = await page.evaluate(() => window.__bench.longTasks.splice(0));
  const starts = await page.evaluate(() => window.__bench.longTaskStarts.splice(0));
  if (process.env.CHAT_BENCH_VERBOSE)
    console.log(mode, 'long tasks at', longTasks.map((d, i) => `${starts[i]?.toFixed(0)}:${d.toFixed(0)}`).join(' '));
  let switchMs;
  if (mode === 'chat') {
    await page.evaluate((id) => window.__bench.switchTo(id), ids.otherId);
    await page.waitForTimeout(300);
    const samples = [];
    for (let i = 0; i < 3; i++) {
      samples.push(await page.evaluate((id) => window.__bench.switchTo(id), ids.historyId));
      await page.evaluate((id) => window.__bench.switchTo(id), ids.otherId);
      await page.waitForTimeout(200);
    }
    switchMs = samples;
  }
  await page.close();
  const ms = (name) => (after[name] - before[name]) * 1000;
  return {
    wallMs,
    taskMs: ms('TaskDuration'),
    scriptMs: ms('ScriptDuration'),
    layoutMs: ms('LayoutDuration') + ms('RecalcStyleDuration'),
    longTasks,
    switchMs,
  };
}

const fmt = (n) => n.toFixed(0).padStart(7);

async function main() {
  await build({ configFile: path.join(here, 'vite.config.ts') });
  const server = await serveBuild(outDir, 'bench/chat-stream/index.html');
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: CHROMIUM_PATH,
    args: CHROMIUM_FLAGS,
  });
  try {
    const floor = await measure(browser, origin, 'floor');
    const chat = await measure(browser, origin, 'chat');
    console.log(`chat stream benchmark: ${tokens} tokens into a conversation of 500 messages`);
    console.log(
      `                  wall ms  main-thread ms  script ms  layout+style ms  long tasks (>50 ms)  longest ms`,
    );
    for (const [name, r] of [
      ['floor (plain text)', floor],
      ['chat page', chat],
    ]) {
      const longest = r.longTasks.length ? Math.max(...r.longTasks) : 0;
      console.log(
        `${name.padEnd(18)}${fmt(r.wallMs)}${fmt(r.taskMs).padStart(16)}${fmt(r.scriptMs).padStart(11)}${fmt(r.layoutMs).padStart(17)}${String(r.longTasks.length).padStart(21)}${fmt(longest).padStart(12)}`,
      );
    }
    console.log(`main-thread ratio chat/floor: ${(chat.taskMs / floor.taskMs).toFixed(2)}x (goal <= 3x)`);
    console.log(
      `switch to the 500-message conversation: ${chat.switchMs.map((v) => v.toFixed(0)).join(', ')} ms (goal <= 100 ms)`,
    );
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
