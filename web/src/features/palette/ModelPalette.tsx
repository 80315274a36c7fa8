import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { Check, Search, X } from 'lucide-react';
import { useAppStore } from '../../store';
import { CatalogueList } from './CatalogueList';
import { CloudKeys } from './CloudKeys';
import { InstalledList } from './InstalledList';
import { PaletteFooter } from './PaletteFooter';
import { PaletteTabs } from './PaletteTabs';
import { selectModel } from './model-actions';
import { paletteKey, type PaletteTab } from './palette-keys';
import { catalogueRows, installedRows } from './palette-rows';
import { useModelJobs } from './use-model-jobs';
import { LIST_MAX_HEIGHT } from './use-row-window';

const close = () => useAppStore.getState().setCommandPaletteOpen(false);
const selectById = (id: string) => void selectModel(id);

const SEARCH_PLACEHOLDER: Record<Exclude<PaletteTab, 'cloud'>, string> = {
  installed: 'Search installed models...',
  catalogue: 'Search models to download...',
};

/** Picks the model of new chats, downloads local models and takes cloud keys. */
export function ModelPalette() {
  const models = useAppStore((s) => s.models);
  const selectedModel = useAppStore((s) => s.selectedModel);
  const [search, setSearch] = useState('');
  const [highlight, setHighlight] = useState(0);
  const [tab, setTab] = useState<PaletteTab>('installed');
  const jobs = useModelJobs();
  const searchField = useRef<HTMLInputElement>(null);

  const installed = useMemo(() => (tab === 'installed' ? installedRows(models, search) : []), [tab, models, search]);
  const catalogue = useMemo(() => (tab === 'catalogue' ? catalogueRows(models, search) : []), [tab, models, search]);
  const rowCount = tab === 'installed' ? installed.length : tab === 'catalogue' ? catalogue.length : 0;

  useEffect(() => {
    if (tab !== 'cloud') searchField.current?.focus();
  }, [tab]);

  // Escape closes from anywhere, also on the cloud tab, which has no search field.
  useEffect(() => {
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') close();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  const changeTab = (next: PaletteTab) => {
    setTab(next);
    setHighlight(0);
  };
  const changeSearch = (text: string) => {
    setSearch(text);
    setHighlight(0);
  };

  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    const outcome = paletteKey(event.key, { tab, highlight, rowCount });
    if (outcome.preventDefault) event.preventDefault();
    setHighlight(outcome.highlight);
    if (outcome.action === 'close') close();
    const row = installed[outcome.highlight];
    if (outcome.action === 'select' && row) selectById(row.id);
  };

  return (
    <div className="fixed inset-0 z-[60] flex items-start justify-center bg-black/50 pt-[15vh]" onClick={close}>
      <div
        role="dialog"
        aria-modal="true"
        aria-label="Model palette"
        onClick={(event) => event.stopPropagation()}
        className="mx-4 flex w-full max-w-[32rem] flex-col overflow-hidden rounded-xl border shadow-lg"
        style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)' }}
      >
        <PaletteTabs tab={tab} installedCount={models.length} onChange={changeTab} />
        {tab !== 'cloud' && (
          <div className="flex items-center gap-2 border-b px-3 py-2.5" style={{ borderColor: 'var(--color-border)' }}>
            <Search size={16} style={{ color: 'var(--color-text-tertiary)' }} />
            <input
              ref={searchField}
              value={search}
              onChange={(event) => changeSearch(event.target.value)}
              onKeyDown={onSearchKey}
              placeholder={SEARCH_PLACEHOLDER[tab]}
              aria-label={SEARCH_PLACEHOLDER[tab]}
              role="combobox"
              aria-expanded="true"
              aria-controls="palette-rows"
              className="min-w-0 flex-1 bg-transparent text-sm outline-none placeholder:text-[var(--color-text-tertiary)]"
              style={{ color: 'var(--color-text)' }}
            />
            <button type="button" aria-label="Close" onClick={close} className="rounded p-1 hover:bg-[var(--color-bg-tertiary)]">
              <X size={16} style={{ color: 'var(--color-text-secondary)' }} />
            </button>
          </div>
        )}
        {jobs.error && (
          <div role="alert" className="px-3 py-2 text-xs" style={{ color: 'var(--color-error)', background: 'rgb(239 68 68 / 0.08)' }}>
            {jobs.error}
          </div>
        )}
        {jobs.justDownloaded && (
          <div role="status" className="flex items-center gap-1.5 px-3 py-2 text-xs" style={{ color: 'var(--color-success)' }}>
            <Check size={14} />
            Downloaded {jobs.justDownloaded} successfully
          </div>
        )}
        <div id="palette-rows">
          {tab === 'installed' && (
            <InstalledList
              rows={installed}
              anyModels={models.length > 0}
              selectedModel={selectedModel}
              highlight={highlight}
              deleting={jobs.deleting}
              onHighlight={setHighlight}
              onSelect={selectById}
              onDelete={jobs.remove}
            />
          )}
          {tab !== 'installed' && (
            <div className="overflow-y-auto" style={{ maxHeight: LIST_MAX_HEIGHT }}>
              {tab === 'catalogue' && <CatalogueList rows={catalogue} jobs={jobs} />}
              {tab === 'cloud' && <CloudKeys selectedModel={selectedModel} />}
            </div>
          )}
        </div>
        <PaletteFooter tab={tab} />
      </div>
    </div>
  );
}
