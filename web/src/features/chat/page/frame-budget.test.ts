import { describe, expect, it } from 'vitest';
import { FRAME_BUDGET_MS, SliceSizer } from './frame-budget';

describe('SliceSizer', () => {
  it.each([
    // [first, count drawn, frame ms, next]
    ['shrinks a piece whose frame overran to what fits', 100, 100, 4 * FRAME_BUDGET_MS, 25],
    ['grows at most twofold after a quick frame', 10, 10, 1, 20],
    ['keeps to what fits when that is less than twice', 40, 40, FRAME_BUDGET_MS, 40],
    ['never below the floor', 10, 10, 1000, 5],
    ['never above the ceiling', 150, 150, 1, 200],
    ['learns nothing from an empty piece', 30, 0, 1000, 30],
  ])('%s', (_name, first, count, ms, next) => {
    const sizer = new SliceSizer(first, 5, 200);
    sizer.learn(count, ms);
    expect(sizer.next).toBe(next);
  });

  it('settles on the budget at a steady cost per item', () => {
    const sizer = new SliceSizer(100, 5, 200);
    for (let i = 0; i < 5; i++) sizer.learn(sizer.next, sizer.next * 0.6);
    expect(sizer.next * 0.6).toBeLessThanOrEqual(FRAME_BUDGET_MS);
    expect(sizer.next * 0.6).toBeGreaterThan(FRAME_BUDGET_MS / 2);
  });
});
