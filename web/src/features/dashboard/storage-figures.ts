// Figures of the storage statistics.
import type { StorageStats } from '../../lib/records';
import { figure } from './energy-figures';

/** About 50 kB per memory and 10 kB per trace, compressed. */
export function estimatedSize(stats: Pick<StorageStats, 'total_memories' | 'total_traces'>): string {
  const megabytes = figure(stats.total_memories) * 0.05 + figure(stats.total_traces) * 0.01;
  return `${megabytes.toFixed(1)} MB`;
}
