// "Memory Backend": which backend answers and how many chunks it holds.
import { Brain } from 'lucide-react';
import { errorText, secondaryText, tertiaryText } from '../classes';
import { MemoryCard } from './MemoryCards';
import type { MemoryBackendStatus } from './use-memory-status';

export function MemoryStatusCard({ status, error }: { status: MemoryBackendStatus | null; error: string }) {
  const entries = status?.entries ?? 0;
  return (
    <MemoryCard icon={Brain} title="Memory Backend" accentLine>
      <div className="flex items-center justify-between gap-3 text-sm">
        {error ? (
          <span className={errorText}>{error}</span>
        ) : status ? (
          <span className="flex items-center gap-2">
            <span className="h-2 w-2 rounded-full" style={{ background: entries > 0 ? 'var(--color-success)' : 'var(--color-text-tertiary)' }} aria-hidden />
            <span>
              {status.backend} · {entries.toLocaleString()} {entries === 1 ? 'chunk' : 'chunks'}
            </span>
          </span>
        ) : (
          <span className={secondaryText}>Connecting...</span>
        )}
        {!error && entries > 0 && (
          <span className="text-right">
            <span className="block text-2xl font-semibold">{entries.toLocaleString()}</span>
            <span className={`block text-[10px] ${tertiaryText}`}>indexed</span>
          </span>
        )}
      </div>
    </MemoryCard>
  );
}
