import { describe, expect, it } from 'vitest';
import { formatDuration, formatPlaybackTime, formatShortDate, formatSourceDate } from './format';
import { formatTimeRange, summarizeTraces } from '../messages/research-summary';
import { prettyArguments, summarizeToolArguments } from '../messages/tool-arguments';

describe('formatDuration', () => {
  it.each([
    [850, '850ms'],
    [999.4, '999ms'],
    [999.6, '1000ms'],
    [1000, '1.0s'],
    [1234, '1.2s'],
    [0, '0ms'],
  ])('%s ms reads %s', (ms, text) => {
    expect(formatDuration(ms)).toBe(text);
  });
});

describe('formatPlaybackTime', () => {
  it.each([
    [0, '0:00'],
    [5.9, '0:05'],
    [65.4, '1:05'],
    [600, '10:00'],
    [Number.NaN, '0:00'],
  ])('%s s reads %s', (s, text) => {
    expect(formatPlaybackTime(s)).toBe(text);
  });
});

describe('dates', () => {
  it('writes short dates in en-US and drops invalid ones', () => {
    expect(formatShortDate('2025-06-05T12:00:00')).toBe('Jun 5');
    expect(formatShortDate('not a date')).toBeUndefined();
    expect(formatShortDate('')).toBeUndefined();
  });

  it('writes source dates with the year and keeps unparsable text trimmed', () => {
    expect(formatSourceDate('2025-06-05T12:00:00')).toBe('Jun 5, 2025');
    expect(formatSourceDate('  last week ')).toBe('last week');
    expect(formatSourceDate('  ')).toBeUndefined();
  });

  it.each([
    [undefined, undefined],
    ['  last month ', 'last month'],
    ['   ', undefined],
    [{ start: '2025-06-05T08:00:00', end: '2025-06-05T20:00:00' }, 'Jun 5'],
    [{ start: '2025-06-05T08:00:00', end: '2025-07-01T08:00:00' }, 'Jun 5 – Jul 1'],
    [{ start: '2025-06-05T08:00:00' }, 'after Jun 5'],
    [{ end: '2025-06-05T08:00:00' }, 'before Jun 5'],
    [{ start: 'garbage' }, undefined],
    [{}, undefined],
  ])('time range %j reads %s', (range, text) => {
    expect(formatTimeRange(range)).toBe(text);
  });
});

describe('summarizeTraces', () => {
  it.each([
    [[{}], '1 search'],
    [[{ numHits: 0 }, { numHits: 0 }], '2 searches'],
    [[{ numHits: 1 }], '1 search · 1 result'],
    [[{ numHits: 5 }, { numHits: 7 }, {}], '3 searches · 12 results'],
  ])('%j reads %s', (traces, text) => {
    expect(summarizeTraces(traces)).toBe(text);
  });
});

describe('summarizeToolArguments', () => {
  const fifty = 'x'.repeat(50);
  it.each([
    ['', ''],
    [undefined, ''],
    ['[]', ''],
    ['{}', ''],
    [JSON.stringify({ q: fifty, limit: 3 }), `q: ${'x'.repeat(40)}…, …`],
    [JSON.stringify({ q: 'short' }), 'q: short'],
    [JSON.stringify({ n: { a: 1 } }), 'n: {"a":1}'],
    [JSON.stringify(['a', 'b']), '0: a, …'],
    ['y'.repeat(61), `${'y'.repeat(60)}…`],
    ['y'.repeat(60), 'y'.repeat(60)],
    ['42', '42'],
  ])('%s is summarised as %s', (args, summary) => {
    expect(summarizeToolArguments(args)).toBe(summary);
  });

  it('pretty-prints JSON and leaves other text alone', () => {
    expect(prettyArguments('{"a":1}')).toBe('{\n  "a": 1\n}');
    expect(prettyArguments('not json')).toBe('not json');
  });
});
