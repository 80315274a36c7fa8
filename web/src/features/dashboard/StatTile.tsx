// One figure of the energy card.
import type { LucideIcon } from 'lucide-react';
import { memo } from 'react';

interface StatTileProps {
  icon: LucideIcon;
  label: string;
  value: string;
  unit?: string;
}

/** Drawn again only when its own figure changes, not at every poll. */
export const StatTile = memo(function StatTile({ icon: Icon, label, value, unit }: StatTileProps) {
  return (
    <div className="hud-panel min-w-0 px-3 py-2.5" data-testid={`tile-${label}`}>
      <div className="hud-label mb-1 flex items-center gap-1.5">
        <Icon size={12} style={{ color: 'var(--color-accent)' }} />
        {label}
      </div>
      <div className="flex min-w-0 items-baseline gap-1">
        <span className="hud-mono truncate text-xl font-semibold" style={{ color: 'var(--color-text)' }}>
          {value}
        </span>
        {unit && (
          <span className="hud-label shrink-0 text-[0.625rem] tracking-[0.18em]">{unit}</span>
        )}
      </div>
    </div>
  );
});
