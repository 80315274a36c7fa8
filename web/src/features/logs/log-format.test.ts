import { describe, expect, it } from 'vitest';
import { formatLogTime, logLevelColor, logsAsText } from './log-format';

const at = (h: number, m: number, s: number) => new Date(2026, 11, 13, h, m, s).getTime();

describe('formatLogTime', () => {
  it.each([
    [at(14, 5, 9), '14:05:09'],
    [at(0, 0, 0), '00:00:00'],
    [at(9, 30, 59), '09:30:59'],
    [at(23, 59, 59), '23:59:59'],
  ])('%i -> %s', (time, text) => {
    expect(formatLogTime(time)).toBe(text);
  });
});

describe('logLevelColor', () => {
  it.each([
    ['info', 'var(--color-text)'],
    ['warn', 'var(--color-warning)'],
    ['error', 'var(--color-error)'],
    ['debug', 'var(--color-text)'],
    ['constructor', 'var(--color-text)'],
  ])('%s -> %s', (level, color) => {
    expect(logLevelColor(level)).toBe(color);
  });
});

describe('logsAsText', () => {
  it('writes one line per entry with level and category, no line feed after the last', () => {
    const text = logsAsText([
      { timestamp: at(14, 5, 9), level: 'error', category: 'model', message: 'Download failed for llama3.2:1b: Failed to pull model: not found' },
      { timestamp: at(14, 5, 10), level: 'info', category: 'chat', message: 'Sent' },
    ]);
    expect(text).toBe(
      '14:05:09 [error] [model] Download failed for llama3.2:1b: Failed to pull model: not found\n' +
        '14:05:10 [info] [chat] Sent',
    );
  });

  it('is empty for an empty log', () => {
    expect(logsAsText([])).toBe('');
  });
});
