// Percent of an update downloaded so far, from the byte counts of its
// progress events and the total the update announced (0 when unknown).
import type { DownloadEvent } from './check-for-update';

export interface DownloadProgress {
  received: number;
  percent: number;
}

export const NO_PROGRESS: DownloadProgress = { received: 0, percent: 0 };

export function progressAfter(progress: DownloadProgress, event: DownloadEvent, total: number): DownloadProgress {
  if (event.event === 'Finished') return { ...progress, percent: 100 };
  if (event.event !== 'Progress') return progress;
  const chunk = Number(event.data?.chunkLength);
  const received = progress.received + (Number.isFinite(chunk) && chunk > 0 ? chunk : 0);
  if (total <= 0) return { received, percent: progress.percent };
  return { received, percent: Math.min(100, Math.round((received / total) * 100)) };
}
