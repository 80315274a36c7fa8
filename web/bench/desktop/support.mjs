// Shared pieces of the desktop-window benchmarks.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import path from 'node:path';

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

export const spread = (values, digits = 0, unit = '') => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (sorted.length === 0) return 'n/a';
  return [sorted[0], median(sorted), sorted.at(-1)].map((v) => `${v.toFixed(digits)}${unit}`).join(' / ');
};

let canIsolate;
/**
 * The command run in a network namespace of its own (with its loopback up)
 * when this user may make one: the program's single-instance slot and the
 * server's port are then its own, whatever else runs on the machine.
 */
export function isolated(command) {
  if (canIsolate === undefined) {
    try {
      execFileSync('unshare', ['-n', 'true'], { stdio: 'ignore' });
      canIsolate = true;
    } catch {
      canIsolate = false;
    }
  }
  if (!canIsolate) return [command[0], command.slice(1)];
  return ['unshare', ['-n', 'sh', '-c', 'ip link set lo up 2>/dev/null; exec "$@"', 'sh', ...command]];
}

/** Resolves with the first message the window's bench hook printed that `matches`. */
export function waitForBenchMessage(child, matches, timeoutMs, onOther = () => {}) {
  return new Promise((resolve, reject) => {
    let buffer = '';
    const timer = setTimeout(() => reject(new Error('no report from the window in time')), timeoutMs);
    const onData = (chunk) => {
      buffer += chunk;
      const lines = buffer.split('\n');
      buffer = lines.pop();
      for (const line of lines) {
        if (!line.startsWith('kavelund-bench ')) continue;
        const message = JSON.parse(line.slice('kavelund-bench '.length));
        if (matches(message)) {
          clearTimeout(timer);
          child.stderr.off('data', onData);
          resolve(message);
          return;
        }
        onOther(message);
      }
    };
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', onData);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the window ended (code ${code}) before it reported`));
    });
  });
}

/** Starts `command` in a process group of its own, so that `stop` ends its helpers too. */
export function startGroup(command, options) {
  const [file, args] = isolated(command);
  const child = spawn(file, args, { ...options, detached: true });
  const alive = () => {
    try {
      process.kill(-child.pid, 0);
      return true;
    } catch {
      return false;
    }
  };
  child.stopGroup = async () => {
    for (const [signal, waits] of [['SIGTERM', 50], ['SIGKILL', 50]]) {
      if (!alive()) return;
      try {
        process.kill(-child.pid, signal);
      } catch {
        return;
      }
      for (let i = 0; i < waits && alive(); i++) await new Promise((resolve) => setTimeout(resolve, 100));
    }
  };
  return child;
}

/** A new empty home folder under `parent` and the environment that points the program at it. */
export function freshHome(parent, prefix = 'home-') {
  const home = mkdtempSync(path.join(parent, prefix));
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
  };
  return { home, env };
}
