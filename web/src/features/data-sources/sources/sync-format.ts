// Age and coverage texts of a connector's sync state.

const plural = (n: number, word: string): string => `${n} ${word}${n === 1 ? '' : 's'}`;

/** Rounds halves up, as the texts count them. */
const roundHalfUp = (value: number): number => Math.floor(value + 0.5);

function secondsSince(date: string | undefined, now: number): number | null {
  if (!date) return null;
  const at = Date.parse(date);
  return Number.isNaN(at) ? null : (now - at) / 1000;
}

/** "just now", "3 mins ago", "2 days ago"; empty for a missing or unreadable date. */
export function formatSyncAge(date: string | undefined, now: number = Date.now()): string {
  const s = secondsSince(date, now);
  if (s === null) return '';
  if (s < 30) return 'just now';
  if (s < 60) return 'less than a min ago';
  if (s < 3600) return `${plural(roundHalfUp(s / 60), 'min')} ago`;
  if (s < 86400) return `${plural(roundHalfUp(s / 3600), 'hr')} ago`;
  return `${plural(roundHalfUp(s / 86400), 'day')} ago`;
}

/** How far back the synced items reach; empty for a missing or unreadable date. */
export function formatCoveragePeriod(oldest: string | undefined, now: number = Date.now()): string {
  const s = secondsSince(oldest, now);
  if (s === null) return '';
  const days = s / 86400;
  if (days < 7) return 'past few days';
  if (days < 30) return 'past month';
  if (days < 90) return 'past 3 months';
  if (days < 365) return 'past year';
  return `past ${plural(roundHalfUp(days / 365), 'year')}`;
}
