import { describe, expect, it } from 'vitest';
import { formatCoveragePeriod, formatSyncAge } from './sync-format';

const now = Date.parse('2026-06-01T12:00:00Z');
const ago = (seconds: number): string => new Date(now - seconds * 1000).toISOString();

describe('formatSyncAge', () => {
  it.each([
    [29, 'just now'],
    [59, 'less than a min ago'],
    [60, '1 min ago'],
    [89, '1 min ago'],
    [90, '2 mins ago'],
    [3599, '60 mins ago'],
    [3600, '1 hr ago'],
    [5400, '2 hrs ago'],
    [86399, '24 hrs ago'],
    [86400, '1 day ago'],
    [86400 * 2.5, '3 days ago'],
  ])('%s s ago reads "%s"', (seconds, text) => {
    expect(formatSyncAge(ago(seconds), now)).toBe(text);
  });

  it.each([undefined, '', 'not a date'])('is empty for %j', (date) => {
    expect(formatSyncAge(date, now)).toBe('');
  });
});

describe('formatCoveragePeriod', () => {
  it.each([
    [6, 'past few days'],
    [7, 'past month'],
    [29, 'past month'],
    [89, 'past 3 months'],
    [364, 'past year'],
    [400, 'past 1 year'],
    [600, 'past 2 years'],
    [365 * 2.5, 'past 3 years'],
  ])('%s days back reads "%s"', (days, text) => {
    expect(formatCoveragePeriod(ago(days * 86400), now)).toBe(text);
  });

  it('is empty for an unreadable date', () => {
    expect(formatCoveragePeriod('yesterday-ish', now)).toBe('');
  });
});
