import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { runManuallyCommand, shouldShowBackendBanner } from './backend-banner-rule';

describe('shouldShowBackendBanner', () => {
  it.each([
    // inDesktop, health, bootState, shown
    [true, null, null, false],
    [true, false, 'starting', false],
    [true, false, null, false],
    [true, true, 'failed', true],
    [true, false, 'failed', true],
    [true, null, 'failed', true],
    [true, false, 'ready', true],
    [true, true, 'ready', false],
    [true, null, 'ready', false],
    [false, null, null, false],
    [false, true, null, false],
    [false, false, null, true],
    [false, false, 'failed', true],
  ] as const)('desktop=%s health=%s boot=%s -> %s', (inDesktop, health, bootState, shown) => {
    expect(shouldShowBackendBanner(inDesktop, health, bootState)).toBe(shown);
  });

  it.each([
    // health, bootState, message, shown: a boot that names its problem while it goes on
    [false, 'starting', 'Port 8000 is held by another user', true],
    [null, 'starting', 'Port 8000 is held by another user', true],
    [true, 'starting', 'Port 8000 is held by another user', false],
    [false, 'starting', null, false],
    [true, 'ready', 'stale', false],
  ] as const)('desktop health=%s boot=%s message=%s -> %s', (health, bootState, message, shown) => {
    expect(shouldShowBackendBanner(true, health, bootState, message)).toBe(shown);
  });
});

const WINDOWS = 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Edg/120.0';
const LINUX = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15';

describe('runManuallyCommand', () => {
  it('on Windows starts the staged server with the embedded profile on port 8000', () => {
    expect(runManuallyCommand(WINDOWS)).toBe(
      '"%LOCALAPPDATA%\\Kavelund\\sidecar\\jre\\bin\\java.exe" -Dspring.profiles.active=embedded -jar ' +
        '"%LOCALAPPDATA%\\Kavelund\\sidecar\\backend.jar" --server.port=8000',
    );
  });

  // The command is run by a real shell against a stand-in java in the folder
  // the supervisor stages to, for each way that folder is chosen.
  it.each([
    ['the default data folder', {}, '.local/share'],
    ['XDG_DATA_HOME', { XDG_DATA_HOME: 'xdg' }, 'xdg'],
    ['LOCALAPPDATA', { LOCALAPPDATA: 'local', XDG_DATA_HOME: 'xdg' }, 'local'],
  ])('elsewhere runs the java staged under %s', (_name, overrides: Record<string, string>, dataRoot) => {
    const home = mkdtempSync(join(tmpdir(), 'run-manually-'));
    try {
      const absolute = (path: string) => join(home, path);
      const env = { PATH: '/usr/bin:/bin', HOME: home, ...Object.fromEntries(Object.entries(overrides).map(([k, v]) => [k, absolute(v)])) };
      const sidecar = join(absolute(dataRoot), 'Kavelund', 'sidecar');
      mkdirSync(join(sidecar, 'jre', 'bin'), { recursive: true });
      writeFileSync(join(sidecar, 'jre', 'bin', 'java'), '#!/bin/sh\nprintf "%s|" "$@"\n', { mode: 0o755 });
      const output = execFileSync('/bin/sh', ['-c', runManuallyCommand(LINUX)], { env, encoding: 'utf8' });
      expect(output).toBe(`-Dspring.profiles.active=embedded|-jar|${sidecar}/backend.jar|--server.port=8000|`);
    } finally {
      rmSync(home, { recursive: true, force: true });
    }
  });
});
