import { describe, expect, it } from 'vitest';
import { nextPictureGap } from './picture-gap';

describe('nextPictureGap', () => {
  const pace = { intervalMs: 100, longestIntervalMs: 750 };
  it.each([
    { name: 'a cheap picture keeps the shortest gap', current: 100, cost: 2, gap: 100 },
    { name: 'a dear picture widens the gap at once to twenty times its cost', current: 100, cost: 20, gap: 400 },
    { name: 'never wider than the longest gap', current: 100, cost: 80, gap: 750 },
    { name: 'cheap pictures narrow a wide gap by halves', current: 700, cost: 2, gap: 400 },
    { name: 'narrowing stops at what the cost asks', current: 420, cost: 20, gap: 410 },
  ])('$name', ({ current, cost, gap }) => {
    expect(nextPictureGap(current, cost, pace)).toBe(gap);
  });

  it('takes the share a pace gives', () => {
    expect(nextPictureGap(1250, 30, { intervalMs: 1250, longestIntervalMs: 2500, share: 1 / 50 })).toBe(1500);
  });
});
