import type { PaletteTab } from './palette-keys';

interface PaletteTabsProps {
  tab: PaletteTab;
  installedCount: number;
  onChange(tab: PaletteTab): void;
}

export function PaletteTabs({ tab, installedCount, onChange }: PaletteTabsProps) {
  const tabs: Array<[PaletteTab, string]> = [
    ['installed', `Installed Models (${installedCount})`],
    ['catalogue', 'Download'],
    ['cloud', 'Cloud Models'],
  ];
  return (
    <div role="tablist" className="flex border-b" style={{ borderColor: 'var(--color-border)' }}>
      {tabs.map(([id, label]) => {
        const current = id === tab;
        return (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={current}
            onClick={() => onChange(id)}
            className="-mb-px flex-1 border-b-2 px-3 py-2.5 text-xs font-medium hover:bg-[var(--color-bg-secondary)]"
            style={{
              color: current ? 'var(--color-accent)' : 'var(--color-text-secondary)',
              borderColor: current ? 'var(--color-accent)' : 'transparent',
            }}
          >
            {label}
          </button>
        );
      })}
    </div>
  );
}
