import { describe, expect, it } from 'vitest';
import { isAutoUpdateDisabled, isUpdaterOffForBuild, setAutoUpdateDisabled } from './update-flag';

describe('automatic update switches', () => {
  it.each([
    ['1', true],
    ['true', false],
    ['0', false],
    [null, false],
  ])('a stored flag of %s turns checks off: %s', (stored, off) => {
    if (stored !== null) window.localStorage.setItem('orvik-auto-update-disabled', stored);
    expect(isAutoUpdateDisabled()).toBe(off);
  });

  it('writes "1" to turn checks off and removes the key to turn them on', () => {
    setAutoUpdateDisabled(true);
    expect(window.localStorage.getItem('orvik-auto-update-disabled')).toBe('1');
    setAutoUpdateDisabled(false);
    expect(window.localStorage.getItem('orvik-auto-update-disabled')).toBeNull();
  });

  it.each([
    ['1', true],
    ['true', true],
    ['TRUE', false],
    ['0', false],
    ['', false],
    [undefined, false],
  ])('a build switch of %s turns the updater off: %s', (value, off) => {
    expect(isUpdaterOffForBuild(value)).toBe(off);
  });
});
