// The desktop window with a page script of the bench's own: the command line
// the window benchmarks share, the script bundled for the window's
// KAVELUND_BENCH_SCRIPT hook, and one program run from a fresh home.
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { freshHome, startGroup, waitForBenchMessage } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

/**
 * The build folder named first on the command line (the repository's build
 * when none is), and the values of `--name value` options. Ends the process
 * when there is no display to open the window on.
 */
export function commandLine(argv = process.argv.slice(2)) {
  if (!process.env.DISPLAY) {
    console.error('No display: run this under scripts/with-display.sh.');
    process.exit(1);
  }
  const positional = argv.filter((a, i) => !a.startsWith('--') && !argv[i - 1]?.startsWith('--'));
  const argument = (name) => {
    const at = argv.indexOf(`--${name}`);
    return at >= 0 ? argv[at + 1] : undefined;
  };
  return {
    buildFolder: path.resolve(positional[0] ?? path.join(here, '../../../build')),
    argument,
    option: (name, fallback) => Number(argument(name) ?? fallback),
  };
}

/** The page script `entry` (beside this file) bundled into one script, built under `work`. */
export async function bundlePageScript(work, entry) {
  const outDir = path.join(work, 'probe');
  await build({
    configFile: false,
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
      minify: false,
      lib: { entry: path.join(here, entry), formats: ['iife'], name: 'kavelundBench', fileName: () => 'probe.js' },
    },
  });
  return readFileSync(path.join(outDir, 'probe.js'), 'utf8');
}

/**
 * Starts the program of `buildFolder` with a fresh home under `work` and
 * `script` as its page script, with `config` set as `window[configName]`
 * before it runs; hands the running program to `use` and, whatever `use`
 * does, stops it and removes the home.
 */
export async function withWindow({ work, buildFolder, script, configName, config, env: extra = {} }, use) {
  const { home, env } = freshHome(work);
  const file = path.join(home, 'probe.js');
  writeFileSync(file, `window.${configName} = ${JSON.stringify(config)};\n${script}`);
  env.KAVELUND_BENCH_SCRIPT = file;
  Object.assign(env, extra);
  const program = path.join(buildFolder, 'kavelund-desktop');
  const child = startGroup([program], { env, stdio: ['ignore', 'ignore', 'pipe'], cwd: buildFolder });
  try {
    return await use(child);
  } finally {
    await child.stopGroup();
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

/** The page script's `end` message; its `failed` one is thrown. Other messages go to `onOther`. */
export async function pageEnd(child, onOther) {
  const end = await waitForBenchMessage(child, (m) => m.event === 'end' || m.event === 'failed', 600_000, onOther);
  if (end.event === 'failed') throw new Error(`page: ${end.error}`);
  return end;
}
