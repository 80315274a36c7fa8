// Starts the Java stand-in server on a free loopback port for one test file
// and stops it again; every wait is bounded so a broken server fails the
// suite instead of hanging it.
import { spawn, type ChildProcess } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const WEB_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const START_DEADLINE_MS = 30_000;
const STOP_DEADLINE_MS = 5_000;
const STDERR_TAIL_BYTES = 4_096;

export interface StandinPaths {
  jar: string;
  java: string;
}

/** Where the jar and its runtime are; missing files are a hard failure with the fix spelled out. */
export function standinPaths(): StandinPaths {
  const jar = path.resolve(
    WEB_DIR,
    process.env.KAV_STANDIN_JAR ?? '../build/resources/sidecar/backend.jar',
  );
  const java = path.resolve(
    WEB_DIR,
    process.env.KAV_STANDIN_JAVA ?? '../build/resources/sidecar/jre/bin/java',
  );
  const missing = [jar, java].filter((p) => !existsSync(p));
  if (missing.length > 0) {
    throw new Error(
      `Stand-in server not found: ${missing.join(', ')}. Build it first ` +
        '(cmake -S . -B build && cmake --build build --target standin_sidecar) ' +
        'or point KAV_STANDIN_JAR and KAV_STANDIN_JAVA at a built jar and runtime.',
    );
  }
  return { jar, java };
}

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

export interface ScriptedRoute {
  method: string;
  path: string;
  status: number;
  headers?: Record<string, string>;
  body?: string;
  delayMs?: number;
  /** Each piece after its pause in ms; after 'release', once the test calls `release()`. */
  chunks?: Array<[number | 'release', string]>;
  hold?: boolean;
}

export interface JournalEntry {
  method: string;
  path: string;
  query: string | null;
  headers: Record<string, string>;
  body: string;
  closed: boolean;
}

export class Standin {
  private child: ChildProcess | null = null;
  private stderrTail = '';
  /** Opens the stand-in's control interface (routes, journal) to this harness only. */
  private readonly controlToken = randomBytes(24).toString('hex');

  private constructor(
    readonly port: number,
    private readonly paths: StandinPaths,
    private readonly env: Record<string, string>,
    private readonly args: string[],
  ) {}

  /** Starts a stand-in on a free port; `env` adds STANDIN_* switches, `args` command-line switches. */
  static async start(env: Record<string, string> = {}, args: string[] = []): Promise<Standin> {
    const standin = new Standin(await freePort(), standinPaths(), env, args);
    await standin.startProcess();
    return standin;
  }

  get baseUrl(): string {
    return `http://127.0.0.1:${this.port}`;
  }

  get running(): boolean {
    return this.child !== null;
  }

  /** Starts the server again on the same port, as a supervisor would. */
  async restart(): Promise<void> {
    if (this.child) await this.stop();
    await this.startProcess();
  }

  async stop(): Promise<void> {
    const child = this.child;
    if (!child) return;
    this.child = null;
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()));
    child.kill('SIGTERM');
    const stopped = await Promise.race([exited.then(() => true), sleep(STOP_DEADLINE_MS).then(() => false)]);
    if (!stopped) {
      child.kill('SIGKILL');
      await exited;
    }
  }

  async scriptRoute(route: ScriptedRoute): Promise<void> {
    await this.control('POST', '/__standin/routes', route);
  }

  async resetRoutes(): Promise<void> {
    await this.control('DELETE', '/__standin/routes');
  }

  /** Lets scripted streams go on past their next `count` ['release', text] pieces (kept if they come first). */
  async release(count = 1): Promise<void> {
    await this.control('POST', count === 1 ? '/__standin/release' : `/__standin/release?count=${count}`);
  }

  async journal(): Promise<JournalEntry[]> {
    return (await this.control('GET', '/__standin/journal')) as JournalEntry[];
  }

  async clearJournal(): Promise<void> {
    await this.control('DELETE', '/__standin/journal');
  }

  private async control(method: string, route: string, body?: unknown): Promise<unknown> {
    const headers: Record<string, string> = { 'X-Standin-Token': this.controlToken };
    if (body !== undefined) headers['Content-Type'] = 'application/json';
    const response = await fetch(this.baseUrl + route, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(5_000),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${text}`);
    return text ? JSON.parse(text) : null;
  }

  private async startProcess(): Promise<void> {
    this.stderrTail = '';
    const child = spawn(this.paths.java, ['-jar', this.paths.jar, `--server.port=${this.port}`, ...this.args], {
      // The environment, unlike the command line, is not readable by other users.
      env: { ...process.env, ...this.env, STANDIN_CONTROL_TOKEN: this.controlToken },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    child.stderr?.on('data', (chunk: Buffer) => {
      this.stderrTail = (this.stderrTail + chunk.toString('utf8')).slice(-STDERR_TAIL_BYTES);
    });
    this.child = child;
    const deadline = Date.now() + START_DEADLINE_MS;
    while (Date.now() < deadline) {
      if (child.exitCode !== null || child.signalCode !== null) {
        this.child = null;
        throw new Error(`Stand-in exited during start (${child.exitCode ?? child.signalCode}): ${this.stderrTail}`);
      }
      if (await this.answersHttp()) return;
      await sleep(100);
    }
    await this.stop();
    throw new Error(`Stand-in did not answer on port ${this.port} within ${START_DEADLINE_MS} ms: ${this.stderrTail}`);
  }

  /** Any HTTP answer means the server listens; health switches may keep it "unhealthy" on purpose. */
  private async answersHttp(): Promise<boolean> {
    try {
      await fetch(`${this.baseUrl}/actuator/health`, { signal: AbortSignal.timeout(1_000) });
      return true;
    } catch {
      return false;
    }
  }
}
