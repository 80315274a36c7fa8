// A pull that the server accepted is only started: the model arrives minutes
// later. The model being pulled is kept here, outside the palette, so a
// palette opened again meanwhile still shows it downloading and starts no
// second pull; the list is checked until the model is in it, for a bounded time.
import { useSyncExternalStore } from 'react';
import { listModels, type ModelInfo } from '../../lib/api';

export interface PullTiming {
  /** Between two looks at the server's model list. */
  intervalMs: number;
  /** Looks before the pull counts as failed. */
  checks: number;
}

/** Every 3 s for an hour: a pull of several GB on a slow line still arrives. */
export const PULL_TIMING: PullTiming = { intervalMs: 3_000, checks: 1_200 };

let pulling: string | null = null;
const listeners = new Set<() => void>();

function setPulling(id: string | null): void {
  pulling = id;
  for (const listener of listeners) listener();
}

/** The model being pulled, or null. */
export function pullingModel(): string | null {
  return pulling;
}

/** Marks `id` as being pulled; false when another pull runs already. */
export function beginPull(id: string): boolean {
  if (pulling !== null) return false;
  setPulling(id);
  return true;
}

export function endPull(): void {
  setPulling(null);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function usePullingModel(): string | null {
  return useSyncExternalStore(subscribe, pullingModel);
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * Looks at the server's list until it holds `id`; answers that list, or null
 * when the looks run out. A look that fails (a server restarting) counts as
 * one without the model.
 */
export async function waitUntilListed(id: string, timing: PullTiming): Promise<ModelInfo[] | null> {
  for (let check = 0; check < timing.checks; check++) {
    if (check > 0) await wait(timing.intervalMs);
    try {
      const models = await listModels();
      if (models.some((model) => model.id === id)) return models;
    } catch {
      // The next look may reach it.
    }
  }
  return null;
}

/** The failure line of a pull whose model never arrived. */
export function notArrivedText(id: string, timing: PullTiming): string {
  const minutes = Math.round((timing.intervalMs * timing.checks) / 60_000);
  const span = minutes >= 1 ? `${minutes} minute${minutes === 1 ? '' : 's'}` : 'the time allowed';
  return `${id} was still not installed after ${span}: the download may have failed on the server. Try again.`;
}
