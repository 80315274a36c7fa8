export interface LogLine {
  timestamp: number;
  level: string;
  category: string;
  message: string;
}

export const logLevelColors: Readonly<Record<string, string>> = {
  info: 'var(--color-text)',
  warn: 'var(--color-warning)',
  error: 'var(--color-error)',
};

export function logLevelColor(level: string): string {
  return Object.hasOwn(logLevelColors, level) ? logLevelColors[level]! : 'var(--color-text)';
}

const timeFormat = new Intl.DateTimeFormat('en-US', {
  hour: '2-digit',
  minute: '2-digit',
  second: '2-digit',
  hourCycle: 'h23',
});

/** Local time of day, 24-hour, e.g. "14:05:09". */
export function formatLogTime(timestamp: number): string {
  return timeFormat.format(new Date(timestamp));
}

/** The whole log as plain text, oldest first, one entry per line. */
export function logsAsText(entries: readonly LogLine[]): string {
  return entries
    .map((e) => `${formatLogTime(e.timestamp)} [${e.level}] [${e.category}] ${e.message}`)
    .join('\n');
}
