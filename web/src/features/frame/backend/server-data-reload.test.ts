import { describe, expect, it } from 'vitest';
import { shouldReloadServerData } from './server-data-reload';

describe('shouldReloadServerData', () => {
  it.each([
    // previous health, health, last load failed, reload
    [false, true, false, true], // came back after being down
    [false, true, true, true],
    [null, true, true, true], // first answer after a failed start-up fetch
    [null, true, false, false], // up from the start: the start-up fetch suffices
    [true, true, true, false], // stays up: no refetch loop on a failing endpoint
    [true, true, false, false],
    [null, false, true, false],
    [true, false, true, false],
    [false, false, true, false],
  ] as const)('%s -> %s (failed=%s) reloads: %s', (previous, health, failed, reload) => {
    expect(shouldReloadServerData(previous, health, failed)).toBe(reload);
  });
});
