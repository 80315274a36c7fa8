// Number and time formats of the message view.

export function formatDuration(ms: number): string {
  if (ms < 1000) return `${Math.round(ms)}ms`;
  return `${(ms / 1000).toFixed(1)}s`;
}

export function formatPlaybackTime(seconds: number): string {
  const safe = Number.isFinite(seconds) && seconds > 0 ? seconds : 0;
  const minutes = Math.floor(safe / 60);
  const rest = Math.floor(safe - minutes * 60);
  return `${minutes}:${String(rest).padStart(2, '0')}`;
}

function parseDate(value: unknown): Date | undefined {
  if (typeof value !== 'string' && typeof value !== 'number') return undefined;
  if (typeof value === 'string' && value.trim() === '') return undefined;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? undefined : date;
}

/** "Jun 5"; undefined for anything that is no valid date. */
export function formatShortDate(value: unknown): string | undefined {
  const date = parseDate(value);
  return date?.toLocaleDateString('en-US', { month: 'short', day: 'numeric' });
}

/** "Jun 5, 2025"; an invalid date is shown as its trimmed text, an empty one not at all. */
export function formatSourceDate(value: unknown): string | undefined {
  if (value === undefined || value === null) return undefined;
  const date = parseDate(value);
  if (date) return date.toLocaleDateString('en-US', { month: 'short', day: 'numeric', year: 'numeric' });
  const text = String(value).trim();
  return text === '' ? undefined : text;
}
