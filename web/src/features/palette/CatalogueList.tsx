import { useState } from 'react';
import { Check, Download, LoaderCircle } from 'lucide-react';
import type { CatalogModel } from './catalogues';
import type { ModelJobs } from './use-model-jobs';

interface CatalogueListProps {
  rows: readonly CatalogModel[];
  jobs: ModelJobs;
}

export function CatalogueList({ rows, jobs }: CatalogueListProps) {
  const [customName, setCustomName] = useState('');
  const busy = jobs.downloading !== null;

  const pullCustom = () => {
    const name = customName.trim();
    if (name === '' || busy) return;
    jobs.download(name);
    setCustomName('');
  };

  return (
    <div className="py-1">
      {rows.map((entry) => (
        <div key={entry.id} className="flex items-center gap-2.5 px-3 py-2">
          <Download size={15} className="shrink-0" style={{ color: 'var(--color-text-tertiary)' }} />
          <div className="min-w-0 flex-1">
            <div className="truncate text-sm" style={{ color: 'var(--color-text)' }}>
              {entry.id}
            </div>
            <div className="truncate text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
              {entry.desc} · {entry.size}
            </div>
          </div>
          <DownloadButton id={entry.id} jobs={jobs} />
        </div>
      ))}
      <div className="border-t px-3 pb-2 pt-3" style={{ borderColor: 'var(--color-border)' }}>
        <p className="mb-2 text-xs" style={{ color: 'var(--color-text-secondary)' }}>
          Or enter any Ollama model name:
        </p>
        <div className="flex gap-2">
          <input
            value={customName}
            onChange={(event) => setCustomName(event.target.value)}
            onKeyDown={(event) => {
              if (event.key !== 'Enter') return;
              event.preventDefault();
              pullCustom();
            }}
            placeholder="e.g. codellama:7b"
            aria-label="Ollama model name"
            className="min-w-0 flex-1 rounded-md border px-2.5 py-1.5 text-sm outline-none focus:border-[var(--color-accent)]"
            style={{ background: 'var(--color-input-bg)', borderColor: 'var(--color-input-border)', color: 'var(--color-text)' }}
          />
          <button
            type="button"
            onClick={pullCustom}
            disabled={customName.trim() === '' || busy}
            className="rounded-md px-3 py-1.5 text-xs font-medium disabled:opacity-50"
            style={{ background: 'var(--color-accent)', color: 'var(--color-on-accent)' }}
          >
            Pull
          </button>
        </div>
      </div>
    </div>
  );
}

function DownloadButton({ id, jobs }: { id: string; jobs: ModelJobs }) {
  const busy = jobs.downloading !== null;
  const mine = jobs.downloading === id;
  const done = jobs.justDownloaded === id;
  return (
    <button
      type="button"
      onClick={() => jobs.download(id)}
      disabled={busy}
      aria-label={`Download ${id}`}
      className="flex shrink-0 items-center gap-1.5 rounded-md border px-2.5 py-1 text-xs font-medium hover:bg-[var(--color-bg-tertiary)] disabled:cursor-default"
      style={{
        borderColor: 'var(--color-border)',
        color: done ? 'var(--color-success)' : 'var(--color-text)',
        opacity: busy && !mine ? 0.5 : 1,
      }}
    >
      {mine ? (
        <>
          <LoaderCircle size={13} className="animate-spin" /> Downloading...
        </>
      ) : done ? (
        <>
          <Check size={13} /> Installed
        </>
      ) : (
        <>
          <Download size={13} /> Download
        </>
      )}
    </button>
  );
}
