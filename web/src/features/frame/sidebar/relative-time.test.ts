import { describe, expect, it } from 'vitest';
import { approvalAge, relativeTime } from './relative-time';

const NOW = new Date(2026, 11, 13, 12, 0, 0).getTime();
const MIN = 60_000;
const HOUR = 60 * MIN;
const DAY = 24 * HOUR;

describe('relativeTime', () => {
  it.each([
    [0, 'Just now'],
    [59_999, 'Just now'],
    [MIN, '1m ago'],
    [59 * MIN + 59_000, '59m ago'],
    [HOUR, '1h ago'],
    [23 * HOUR + 59 * MIN, '23h ago'],
    [DAY, '1d ago'],
    [6 * DAY, '6d ago'],
    [7 * DAY - MIN, '6d ago'],
  ])('%i ms ago reads "%s"', (age, text) => {
    expect(relativeTime(NOW - age, NOW)).toBe(text);
  });

  it('shows the plain local date from a week on', () => {
    const then = NOW - 8 * DAY;
    expect(relativeTime(then, NOW)).toBe(new Date(then).toLocaleDateString());
  });

  it('treats a time in the future as just now', () => {
    expect(relativeTime(NOW + 5 * MIN, NOW)).toBe('Just now');
  });
});

describe('approvalAge', () => {
  it.each([
    [30_000, 'just now'],
    [5 * MIN, '5m ago'],
    [3 * HOUR, '3h ago'],
    [2 * DAY, '2d ago'],
    [30 * DAY, '30d ago'],
  ])('%i ms ago reads "%s"', (age, text) => {
    expect(approvalAge(new Date(NOW - age).toISOString(), NOW)).toBe(text);
  });

  it('reads an unparsable time as just now instead of "NaNd ago"', () => {
    expect(approvalAge('not a date', NOW)).toBe('just now');
  });
});
