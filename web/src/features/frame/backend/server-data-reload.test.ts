import { describe, expect, it } from 'vitest';
import { shouldReloadServerData } from './server-data-reload';

describe('shouldReloadServerData', () => {
  it.each([
    // previous health, health, last load failed, reload
    [false, true, false, true], // came back after being down
    [false, true, true, true],
    [null, true, true, true], // first answer after a failed start-up fetch
    [null, true, false, false], // up from the start: the start-up fetch suffices
    [true, true, true, true], // stays up after a failed fetch: retried on each poll until it loads
    [true, true, false, false], // stays up with its data loaded: not asked again
    [null, false, true, false],
    [true, false, true, false],
    [false, false, true, false],
  ] as const)('%s -> %s (failed=%s) reloads: %s', (previous, health, failed, reload) => {
    expect(shouldReloadServerData(previous, health, failed)).toBe(reload);
  });
});
