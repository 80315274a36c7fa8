import { describe, expect, it } from 'vitest';
import { NO_PROGRESS, progressAfter, type DownloadProgress } from './download-progress';
import type { DownloadEvent } from './check-for-update';

const chunk = (chunkLength: number): DownloadEvent => ({ event: 'Progress', data: { chunkLength } });
const finished: DownloadEvent = { event: 'Finished' };

function percentsAfter(events: DownloadEvent[], total: number): number[] {
  let progress: DownloadProgress = NO_PROGRESS;
  return events.map((event) => {
    progress = progressAfter(progress, event, total);
    return progress.percent;
  });
}

describe('download progress', () => {
  it.each<[string, DownloadEvent[], number, number[]]>([
    ['quarters of a known total', [chunk(250), chunk(250), chunk(500)], 1000, [25, 50, 100]],
    ['bytes beyond the total stay at 100', [chunk(900), chunk(300), chunk(50)], 1000, [90, 100, 100]],
    ['rounded to whole numbers', [chunk(1), chunk(2)], 3, [33, 100]],
    ['unknown total waits for the end', [chunk(250), chunk(250), finished], 0, [0, 0, 100]],
    ['other events and missing lengths change nothing', [{ event: 'Started', data: {} }, { event: 'Progress', data: {} } as DownloadEvent, chunk(100)], 200, [0, 0, 50]],
  ])('%s', (_name, events, total, percents) => {
    expect(percentsAfter(events, total)).toEqual(percents);
  });
});
