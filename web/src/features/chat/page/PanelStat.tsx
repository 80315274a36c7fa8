// One tile of the system panel.
import type { LucideIcon } from 'lucide-react';

interface PanelStatProps {
  icon: LucideIcon;
  label: string;
  value: string;
  unit?: string;
}

export function PanelStat({ icon: Icon, label, value, unit }: PanelStatProps) {
  return (
    <div
      className="rounded-lg border border-[var(--color-border)] bg-[var(--color-bg-secondary)] px-2.5 py-2"
      data-testid={`stat-${label}`}
    >
      <div className="mb-0.5 flex items-center gap-1 text-[10px] text-[var(--color-text-tertiary)]">
        <Icon size={10} className="text-[var(--color-accent)]" />
        {label}
      </div>
      <div className="text-sm font-semibold">
        {value}
        {unit && <span className="ml-0.5 text-[10px] font-normal text-[var(--color-text-tertiary)]">{unit}</span>}
      </div>
    </div>
  );
}
