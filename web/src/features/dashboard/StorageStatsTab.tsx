// The storage statistics as six cards.
import type { StorageStats } from '../../lib/records';
import { estimatedSize } from './storage-figures';

interface StorageStatsTabProps {
  stats: StorageStats | null;
  loading: boolean;
}

export function StorageStatsTab({ stats, loading }: StorageStatsTabProps) {
  if (loading) return <div className="storage-loading">Loading statistics...</div>;
  if (!stats) return <div className="storage-error">No statistics available</div>;
  const cards: Array<[string, string, string]> = [
    ['Total Memories', String(stats.total_memories ?? 0), 'entries stored'],
    ['Total Traces', String(stats.total_traces ?? 0), 'execution logs'],
    ['Estimated Size', estimatedSize(stats), 'compressed storage'],
    ['Backend', String(stats.backend ?? ''), 'database type'],
    ['Compression', '40-70%', 'avg reduction'],
    ['Deduplication', 'SHA-256', 'via hashing'],
  ];
  return (
    <div className="storage-stats">
      {cards.map(([label, value, sublabel]) => (
        <div key={label} className="stat-card">
          <div className="stat-label">{label}</div>
          <div className="stat-value">{value}</div>
          <div className="stat-sublabel">{sublabel}</div>
        </div>
      ))}
    </div>
  );
}
