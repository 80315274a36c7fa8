// Idle painting benchmark in Chromium. Prints figures; asserts nothing.
//   node bench/idle/frames.mjs [--seconds 5] [--runs 3]
// Serves the built interface from the stand-in server and counts the frames
// the page draws (requestAnimationFrame callbacks) while nothing happens: on
// the welcome page, the chat page with the avatar idle, the dashboard, and
// the chat page while an answer streams (avatar "thinking"). A page that
// repaints large areas every frame falls well below the display's 60 fps.
// IDLE_BENCH_PAUSED=1 also measures the chat page with every animation paused.
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../e2e/support/chromium.mjs';
import { startStandin } from '../support/standin.mjs';

const argValue = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const seconds = argValue('--seconds', 5);
const runs = argValue('--runs', 3);
/** Frames drawn per second over the window, after a settling second. */
async function framesPerSecond(page) {
  await page.waitForTimeout(1000);
  return page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        let frames = 0;
        const start = performance.now();
        const tick = (now) => {
          frames += 1;
          if (now - start < ms) requestAnimationFrame(tick);
          else resolve((frames * 1000) / (now - start));
        };
        requestAnimationFrame(tick);
      }),
    seconds * 1000,
  );
}

async function openPage(browser, base, route, seen, optInSeen = true) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
  await context.addInitScript((items) => {
    for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
  }, {
    // The savings prompt of a first start is measured on its own below.
    ...(optInSeen ? { 'Kavelund-optin-seen': 'true' } : {}),
    ...(seen ? { 'Kavelund-startup-page-seen': '1' } : {}),
  });
  const page = await context.newPage();
  await page.goto(base + route);
  await page.waitForLoadState('networkidle').catch(() => {});
  return { page, close: () => context.close() };
}

const scenarios = [
  { name: 'welcome page', route: '/', seen: false },
  { name: 'welcome page, savings prompt open', route: '/', seen: false, prompt: true },
  { name: 'chat page, avatar idle', route: '/', seen: true, ready: '.avatar-idle' },
  { name: 'dashboard', route: '/dashboard', seen: true },
  {
    name: 'chat page, answer streaming',
    route: '/',
    seen: true,
    ready: '.avatar-idle',
    async act(page) {
      await page.getByRole('textbox').first().fill('Tell me a long story');
      await page.keyboard.press('Enter');
      await page.waitForSelector('.avatar-thinking', { timeout: 10_000 });
    },
  },
];
if (process.env.IDLE_BENCH_PAUSED === '1') {
  scenarios.push({
    name: 'chat page, every animation paused',
    route: '/',
    seen: true,
    ready: '.avatar-idle',
    async act(page) {
      await page.addStyleTag({ content: '*, *::before, *::after { animation-play-state: paused !important; }' });
    },
  });
}

// A slow stream keeps the avatar "thinking" for the whole measurement.
const standin = await startStandin({ STANDIN_STREAM_DELAY_MS: '200' });
const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: CHROMIUM_FLAGS });
const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length
    ? `${sorted[0].toFixed(1)} / ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} / ${sorted.at(-1).toFixed(1)}`
    : 'n/a';
};
try {
  console.log(`== idle frames in Chromium (frames per second, min / median / max of ${runs} runs of ${seconds} s)`);
  for (const scenario of scenarios) {
    const values = [];
    for (let run = 0; run < runs; run += 1) {
      const { page, close } = await openPage(browser, standin.base, scenario.route, scenario.seen, !scenario.prompt);
      try {
        if (scenario.ready) await page.waitForSelector(scenario.ready, { timeout: 15_000 });
        if (scenario.act) await scenario.act(page);
        values.push(await framesPerSecond(page));
      } finally {
        await close();
      }
    }
    console.log(`  ${scenario.name.padEnd(36)} ${stats(values)}`);
  }
  console.log('  goals: chat page idle >= 55 fps, while streaming >= 30 fps');
} finally {
  await browser.close();
  standin.stop();
}
