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
});

describe('runManuallyCommand', () => {
  it('starts the staged server with the embedded profile on port 8000', () => {
    expect(runManuallyCommand).toBe(
      '"%LOCALAPPDATA%\\Kavelund\\sidecar\\jre\\bin\\java.exe" -Dspring.profiles.active=embedded -jar ' +
        '"%LOCALAPPDATA%\\Kavelund\\sidecar\\backend.jar" --server.port=8000',
    );
  });
});
