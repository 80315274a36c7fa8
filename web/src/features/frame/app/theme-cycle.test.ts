import { describe, expect, it } from 'vitest';
import { nextTheme } from './theme-cycle';

describe('nextTheme', () => {
  it.each([
    ['light', 'dark'],
    ['dark', 'system'],
    ['system', 'light'],
    ['sepia', 'light'],
  ])('%s -> %s', (theme, next) => {
    expect(nextTheme(theme)).toBe(next);
  });
});
