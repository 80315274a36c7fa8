// Starts the stand-in server on a free loopback port for a benchmark.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const WEB_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/** Gives `{base, stop}` once the server answers; fails after 30 s or when the jar is missing. */
export async function startStandin(env = {}) {
  const jar = path.resolve(WEB_DIR, process.env.KAV_STANDIN_JAR ?? '../build/resources/sidecar/backend.jar');
  const java = path.resolve(WEB_DIR, process.env.KAV_STANDIN_JAVA ?? '../build/resources/sidecar/jre/bin/java');
  if (!existsSync(jar) || !existsSync(java)) {
    throw new Error(`Stand-in not built (${jar}); run scripts/build.sh first.`);
  }
  const port = await freePort();
  const child = spawn(java, ['-jar', jar, `--server.port=${port}`], { env: { ...process.env, ...env }, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 300; i += 1) {
    try {
      await fetch(`${base}/actuator/health`, { signal: AbortSignal.timeout(1000) });
      return { base, stop: () => child.kill('SIGTERM') };
    } catch {
      await sleep(100);
    }
  }
  child.kill('SIGKILL');
  throw new Error('stand-in did not start');
}
