import { memo, useEffect, useRef } from 'react';
import { Copy, Trash2 } from 'lucide-react';
import { copyText } from '../../lib/clipboard';
import { useAppStore, type LogEntry } from '../../store';
import { formatLogTime, logLevelColor, logsAsText } from './log-format';

// A full log drops its oldest entry for each new one, so a row's index is no key: each entry
// object gets a number the first time it is drawn and keeps it while it stays in the log.
const entryKeys = new WeakMap<LogEntry, number>();
let nextEntryKey = 0;

function keyOf(entry: LogEntry): number {
  let key = entryKeys.get(entry);
  if (key === undefined) {
    key = nextEntryKey++;
    entryKeys.set(entry, key);
  }
  return key;
}

const LogRow = memo(function LogRow({ entry }: { entry: LogEntry }) {
  const color = logLevelColor(entry.level);
  return (
    <div className="whitespace-pre-wrap break-words">
      <span style={{ color: 'var(--color-text-tertiary)' }}>{formatLogTime(entry.timestamp)}</span>{' '}
      <span style={{ color }}>[{entry.category}]</span> <span style={{ color }}>{entry.message}</span>
    </div>
  );
});

/** This session's activity log, newest at the bottom. */
export function LogsPage() {
  const entries = useAppStore((s) => s.logEntries);
  const endMarker = useRef<HTMLDivElement>(null);
  const count = entries.length;

  // Follow the end when the count changes; a full log that rotates keeps its count and stays put.
  useEffect(() => {
    endMarker.current?.scrollIntoView?.({ behavior: 'smooth' });
  }, [count]);

  const copyAll = () => {
    void copyText(logsAsText(entries));
  };

  return (
    <div className="mx-auto flex h-full w-full max-w-[56rem] flex-col gap-3 px-6 py-6">
      <div className="flex items-center gap-3">
        <h1 className="text-xl font-semibold" style={{ color: 'var(--color-text)' }}>
          Logs
        </h1>
        <span className="ml-auto text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
          {count} entries
        </span>
        <button
          type="button"
          onClick={copyAll}
          className="inline-flex items-center gap-1.5 rounded-md border px-2.5 py-1 text-xs"
          style={{ borderColor: 'var(--color-border)', color: 'var(--color-text)' }}
        >
          <Copy size={13} />
          Copy All
        </button>
        <button
          type="button"
          onClick={() => useAppStore.getState().clearLogs()}
          className="inline-flex items-center gap-1.5 rounded-md border px-2.5 py-1 text-xs"
          style={{ borderColor: 'var(--color-border)', color: 'var(--color-text)' }}
        >
          <Trash2 size={13} />
          Clear
        </button>
      </div>
      <p className="text-sm" style={{ color: 'var(--color-text-secondary)' }}>
        Recent activity — chat events, model switches, tool calls, and system messages from this session.
      </p>
      <div
        data-testid="log-area"
        className="min-h-0 flex-1 overflow-y-auto rounded-lg border p-3 font-mono text-xs leading-relaxed"
        style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)' }}
      >
        {count === 0 ? (
          <p className="flex h-full items-center justify-center text-center" style={{ color: 'var(--color-text-tertiary)' }}>
            No log entries yet. Logs appear as you chat, switch models, and interact with the app.
          </p>
        ) : (
          entries.map((entry) => <LogRow key={keyOf(entry)} entry={entry} />)
        )}
        <div ref={endMarker} />
      </div>
    </div>
  );
}
