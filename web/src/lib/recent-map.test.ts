import { describe, expect, it } from 'vitest';
import { RecentMap } from './recent-map';

describe('a map of recent entries', () => {
  it('drops the least recently used entry past its limit; reading counts as use, asking whether it is kept does not', () => {
    const map = new RecentMap<string, number | null>(2);
    map.set('a', null);
    map.set('b', 2);
    expect(map.get('a')).toBeNull();
    expect(map.has('b')).toBe(true);
    map.set('c', 3);
    expect([map.has('a'), map.has('b'), map.has('c')]).toEqual([true, false, true]);
    map.set('a', 1);
    map.set('d', 4);
    expect([map.get('a'), map.get('c'), map.get('d')]).toEqual([1, undefined, 4]);
  });
});
