import { describe, expect, it } from 'vitest';
import { paletteKey, type PaletteKeyState, type PaletteTab } from './palette-keys';

describe('palette keys', () => {
  const cases: Array<[string, PaletteTab, number, number, number, 'none' | 'close' | 'select', boolean]> = [
    // key, tab, highlight, rows -> highlight, action, default suppressed
    ['ArrowDown', 'installed', 0, 3, 1, 'none', true],
    ['ArrowDown', 'installed', 2, 3, 2, 'none', true],
    ['ArrowDown', 'installed', 0, 0, 0, 'none', true],
    ['ArrowUp', 'installed', 2, 3, 1, 'none', true],
    ['ArrowUp', 'installed', 0, 3, 0, 'none', true],
    ['ArrowUp', 'installed', 0, 0, 0, 'none', true],
    ['ArrowDown', 'catalogue', 0, 4, 1, 'none', true],
    ['Enter', 'installed', 1, 3, 1, 'select', true],
    ['Enter', 'installed', 0, 0, 0, 'none', false],
    ['Enter', 'catalogue', 1, 3, 1, 'none', false],
    // The list shrank under the highlight: Enter picks the last row that is there.
    ['Enter', 'installed', 5, 2, 1, 'select', true],
    ['Escape', 'installed', 1, 3, 1, 'close', true],
    ['Escape', 'catalogue', 0, 0, 0, 'close', true],
    ['l', 'installed', 2, 3, 2, 'none', false],
  ];
  it.each(cases)('%s on %s at %i of %i rows -> %i, %s', (key, tab, highlight, rowCount, next, action, prevented) => {
    const state: PaletteKeyState = { tab, highlight, rowCount };
    expect(paletteKey(key, state)).toEqual({ highlight: next, action, preventDefault: prevented });
  });

  it('arrow down on an empty list, then Enter once rows arrived, selects the first row', () => {
    const { highlight } = paletteKey('ArrowDown', { tab: 'installed', highlight: 0, rowCount: 0 });
    expect(paletteKey('Enter', { tab: 'installed', highlight, rowCount: 2 })).toMatchObject({ highlight: 0, action: 'select' });
  });
});
