// Idle cost of the desktop window. Prints figures; asserts nothing.
//   scripts/with-display.sh node web/bench/idle/desktop.mjs [build folder] [--seconds 15]
// Starts the program from the build folder with a fresh home (it stages and
// starts the stand-in server as it would the real one), leaves the window
// visible and idle, and reads the CPU time of the window's web process and of
// the program itself from /proc over the measuring window: on the welcome
// page, the chat page (avatar idle; and again while another window has the
// focus) and the dashboard; then the same window
// showing a blank page (the program built with a one-line page) for comparison.
// Pages are reached by clicking at points found by laying the same page out
// in Chromium at the window's size; this machine has no window manager, so
// the web view fills the window exactly.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../e2e/support/chromium.mjs';
import { freshHome } from '../desktop/support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const positional = process.argv.slice(2).filter((a, i, all) => !a.startsWith('--') && !all[i - 1]?.startsWith('--'));
const build = path.resolve(positional[0] ?? path.join(here, '../../../build'));
const secondsArg = process.argv.indexOf('--seconds');
const seconds = secondsArg > 0 ? Number(process.argv[secondsArg + 1]) : 15;
const WINDOW = { width: 1280, height: 800 };
const TITLE = 'ORVIK AI Rodozererazu';
const TICKS_PER_SECOND = 100;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

if (!process.env.DISPLAY) {
  console.error('No display: run this under scripts/with-display.sh.');
  process.exit(1);
}

function cpuTicks(pid) {
  try {
    // Fields after the command name (which may hold spaces) start at field 3.
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch {
    return NaN;
  }
}

function childrenOf(pid) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(fields[1]) === pid) found.push({ pid: Number(entry), comm: readFileSync(`/proc/${entry}/comm`, 'utf8').trim() });
    } catch {
      // The process ended while we looked.
    }
  }
  return found;
}

async function webProcessOf(pid) {
  for (let i = 0; i < 100; i += 1) {
    const web = childrenOf(pid).find((c) => c.comm.startsWith('WebKitWebProces'));
    if (web) return web.pid;
    await sleep(100);
  }
  throw new Error('no web process found');
}

/** Percent of one core used by each process over the window. */
async function measure(pids) {
  const before = pids.map(cpuTicks);
  await sleep(seconds * 1000);
  return pids.map((pid, i) => ((cpuTicks(pid) - before[i]) / TICKS_PER_SECOND / seconds) * 100);
}

function xdotool(...args) {
  return execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
}

async function windowOf(title) {
  for (let i = 0; i < 200; i += 1) {
    try {
      const id = xdotool('search', '--onlyvisible', '--name', title).split('\n')[0];
      if (id) return id;
    } catch {
      // Not mapped yet.
    }
    await sleep(100);
  }
  throw new Error(`window "${title}" did not appear`);
}

/** Runs `work` while another window has the keyboard focus, then gives it back. */
async function whileUnfocused(windowId, work) {
  const other = spawn('xmessage', ['-name', 'kav-idle-other', 'another window'], { stdio: 'ignore' });
  try {
    const otherId = await windowOf('kav-idle-other');
    xdotool('windowfocus', '--sync', otherId);
    await sleep(1000);
    return await work();
  } finally {
    other.kill('SIGTERM');
    xdotool('windowfocus', '--sync', windowId);
  }
}

function clickIn(windowId, point) {
  xdotool('mousemove', '--window', windowId, String(Math.round(point.x)), String(Math.round(point.y)));
  xdotool('click', '1');
}

/** Where the buttons are, from the same page laid out in Chromium as the desktop shows it. */
async function clickPoints() {
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: CHROMIUM_FLAGS });
  try {
    const context = await browser.newContext({ viewport: WINDOW, serviceWorkers: 'block' });
    // A bridge that only names the server, so the page lays itself out as in the desktop.
    await context.addInitScript(() => {
      localStorage.setItem('Kavelund-optin-seen', 'true');
      const answers = { get_api_base: 'http://127.0.0.1:8000', check_health: true, get_backend_boot_status: { state: 'ready', message: null } };
      Object.defineProperty(window, '__KAVELUND_BRIDGE__', {
        value: Object.freeze({ invoke: (name) => (name in answers ? Promise.resolve(answers[name]) : Promise.reject(`Command ${name} not found`)) }),
      });
    });
    const page = await context.newPage();
    const origin = 'http://127.0.0.1:8000';
    await page.goto(origin + '/');
    const start = await page.getByRole('button', { name: /Start Chatting/ }).boundingBox();
    await page.getByRole('button', { name: /Start Chatting/ }).click();
    const dashboard = await page.getByRole('navigation').getByRole('button', { name: 'Dashboard' }).boundingBox();
    const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
    return { start: centre(start), dashboard: centre(dashboard) };
  } finally {
    await browser.close();
  }
}

function startProgram(executable) {
  const { home, env } = freshHome(tmpdir(), 'kav-idle-');
  const child = spawn(executable, [], { env, stdio: 'ignore', cwd: path.dirname(executable) });
  return {
    child,
    async stop() {
      child.kill('SIGTERM');
      await Promise.race([new Promise((resolve) => child.once('exit', resolve)), sleep(8000)]);
      rmSync(home, { recursive: true, force: true });
    },
  };
}

const row = (name, [web, program]) =>
  console.log(`  ${name.padEnd(30)} web process ${web.toFixed(1).padStart(6)} %   program ${program.toFixed(1).padStart(5)} %`);

const results = [];
{
  const program = startProgram(path.join(build, 'kavelund-desktop'));
  try {
    const windowId = await windowOf(TITLE);
    const web = await webProcessOf(program.child.pid);
    await sleep(8000); // server up, page settled
    // A first start opens the savings prompt over the page.
    results.push(['welcome page, savings prompt open', await measure([web, program.child.pid])]);
    // The page in Chromium comes from the server the program has started.
    const points = await clickPoints().catch((error) => {
      console.error(`  (no click points: ${error.message}; only the welcome page is measured)`);
      return null;
    });
    if (points) {
      // A click beside the prompt's panel closes it.
      clickIn(windowId, { x: 20, y: WINDOW.height - 20 });
      await sleep(2000);
      results.push(['welcome page', await measure([web, program.child.pid])]);
      clickIn(windowId, points.start);
      await sleep(3000);
      results.push(['chat page, avatar idle', await measure([web, program.child.pid])]);
      // The user working in another window: the idle decoration holds still.
      results.push(['chat page, window unfocused', await whileUnfocused(windowId, () => measure([web, program.child.pid]))]);
      clickIn(windowId, points.dashboard);
      await sleep(3000);
      results.push(['dashboard', await measure([web, program.child.pid])]);
    }
  } finally {
    await program.stop();
  }
}
{
  const small = path.join(build, 'bench/startup/kavelund-desktop-small-page');
  execFileSync('cmake', ['--build', build, '--target', 'kavelund-desktop-small-page'], { stdio: 'ignore' });
  const program = startProgram(small);
  try {
    await windowOf(TITLE);
    const web = await webProcessOf(program.child.pid);
    await sleep(3000);
    results.push(['blank page (same window)', await measure([web, program.child.pid])]);
  } finally {
    await program.stop();
  }
}
console.log(`== the desktop window, visible and idle (${seconds} s each; load ${readFileSync('/proc/loadavg', 'utf8').split(' ')[0]})`);
for (const [name, figures] of results) row(name, figures);
console.log('  goals: web process <= 10 % of one core on each page, program <= 1 %');
