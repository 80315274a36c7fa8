// The page's three tabs with a sliding underline under the chosen one.
import { motion } from 'framer-motion';
import { Brain, Database, MessageSquare, type LucideIcon } from 'lucide-react';
import type { DataSourcesTab } from './tab-request';

const TABS: ReadonlyArray<{ id: DataSourcesTab; label: string; icon: LucideIcon }> = [
  { id: 'sources', label: 'Data Sources', icon: Database },
  { id: 'messaging', label: 'Messaging Channels', icon: MessageSquare },
  { id: 'memory', label: 'Memory', icon: Brain },
];

export function TabBar({ tab, onSelect }: { tab: DataSourcesTab; onSelect(tab: DataSourcesTab): void }) {
  return (
    <div role="tablist" className="mb-6 flex gap-6 border-b border-[var(--color-border)]">
      {TABS.map(({ id, label, icon: Icon }) => {
        const selected = id === tab;
        return (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={selected}
            onClick={() => onSelect(id)}
            className={`relative flex items-center gap-1.5 pb-2.5 text-sm ${
              selected ? 'font-semibold text-[var(--color-text)]' : 'font-normal text-[var(--color-text-secondary)] hover:text-[var(--color-text)]'
            }`}
          >
            <Icon size={14} aria-hidden />
            {label}
            {selected && (
              <motion.span
                layoutId="data-sources-tab-indicator"
                className="absolute inset-x-0 -bottom-px h-[2px] bg-[var(--color-text)]"
                transition={{ type: 'spring', stiffness: 380, damping: 30 }}
              />
            )}
          </button>
        );
      })}
    </div>
  );
}
