const MINUTE_MS = 60_000;
const HOUR_MIN = 60;
const DAY_MIN = 24 * 60;

function wholeMinutesSince(time: number, now: number): number {
  return Math.floor((now - time) / MINUTE_MS);
}

/** Age of a conversation for the side bar: minutes, hours, days, then the plain date after a week. */
export function relativeTime(timestamp: number, now: number = Date.now()): string {
  const minutes = wholeMinutesSince(timestamp, now);
  if (minutes < 1) return 'Just now';
  if (minutes < HOUR_MIN) return `${minutes}m ago`;
  const hours = Math.floor(minutes / HOUR_MIN);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(minutes / DAY_MIN);
  if (days < 7) return `${days}d ago`;
  return new Date(timestamp).toLocaleDateString();
}

/** Age of an approval request; the request carries its creation time as text or a number. */
export function approvalAge(createdAt: string | number, now: number = Date.now()): string {
  const time = typeof createdAt === 'number' ? createdAt : new Date(createdAt).getTime();
  const minutes = wholeMinutesSince(time, now);
  if (!(minutes >= 1)) return 'just now';
  if (minutes < HOUR_MIN) return `${minutes}m ago`;
  const hours = Math.floor(minutes / HOUR_MIN);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(minutes / DAY_MIN)}d ago`;
}
