import { memo } from 'react';
import { Cpu, LoaderCircle, Trash2 } from 'lucide-react';
import type { ModelInfo } from '../../lib/api';
import { ActivePill, EmptyRows } from './palette-parts';
import { LIST_MAX_HEIGHT, ROW_HEIGHT, useRowWindow } from './use-row-window';

interface InstalledListProps {
  rows: readonly ModelInfo[];
  anyModels: boolean;
  selectedModel: string;
  highlight: number;
  deleting: string | null;
  onHighlight(index: number): void;
  onSelect(id: string): void;
  onDelete(id: string): void;
}

export function InstalledList({ rows, anyModels, selectedModel, highlight, deleting, onHighlight, onSelect, onDelete }: InstalledListProps) {
  const { scroller, start, end, onScroll } = useRowWindow(rows.length, highlight);
  if (rows.length === 0) {
    return <EmptyRows>{anyModels ? 'No matching models' : 'No models available — switch to "Download" to get started'}</EmptyRows>;
  }
  return (
    <div ref={scroller} onScroll={onScroll} className="overflow-y-auto py-1" style={{ maxHeight: LIST_MAX_HEIGHT }}>
      <ul
        role="listbox"
        aria-label="Installed models"
        style={{ paddingTop: start * ROW_HEIGHT, paddingBottom: (rows.length - end) * ROW_HEIGHT }}
      >
        {rows.slice(start, end).map((model, offset) => {
          const index = start + offset;
          return (
            // Keyed by place: a key stroke that changes the matches updates
            // the rows in view instead of replacing them.
            <InstalledRow
              key={index}
              id={model.id}
              index={index}
              active={model.id === selectedModel}
              highlighted={index === highlight}
              deleting={model.id === deleting}
              onHighlight={onHighlight}
              onSelect={onSelect}
              onDelete={onDelete}
            />
          );
        })}
      </ul>
    </div>
  );
}

interface InstalledRowProps {
  id: string;
  index: number;
  active: boolean;
  highlighted: boolean;
  deleting: boolean;
  onHighlight(index: number): void;
  onSelect(id: string): void;
  onDelete(id: string): void;
}

// Memoised: a keystroke re-renders only the rows whose state changed.
const InstalledRow = memo(function InstalledRow({ id, index, active, highlighted, deleting, onHighlight, onSelect, onDelete }: InstalledRowProps) {
  return (
    <li
      role="option"
      aria-selected={highlighted}
      data-active={active || undefined}
      onMouseEnter={() => onHighlight(index)}
      onClick={() => onSelect(id)}
      className="group flex cursor-pointer items-center gap-2.5 px-3 text-sm"
      style={{
        height: ROW_HEIGHT,
        background: highlighted ? 'var(--color-bg-secondary)' : undefined,
        color: active ? 'var(--color-accent)' : 'var(--color-text)',
        fontWeight: active ? 500 : undefined,
      }}
    >
      <Cpu size={15} className="shrink-0" style={{ color: active ? 'var(--color-accent)' : 'var(--color-text-tertiary)' }} />
      <span className="min-w-0 flex-1 truncate">{id}</span>
      {active && <ActivePill />}
      <button
        type="button"
        title="Delete model"
        aria-label={`Delete ${id}`}
        disabled={deleting}
        onClick={(event) => {
          event.stopPropagation();
          onDelete(id);
        }}
        className="rounded p-1 opacity-0 group-hover:opacity-100 focus-visible:opacity-100 disabled:opacity-100 hover:bg-[var(--color-bg-tertiary)]"
        style={{ color: 'var(--color-error)' }}
      >
        {deleting ? <LoaderCircle size={14} className="animate-spin" /> : <Trash2 size={14} />}
      </button>
    </li>
  );
});
