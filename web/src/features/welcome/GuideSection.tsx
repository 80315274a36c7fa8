import { useState, type ReactNode } from 'react';
import { ChevronDown, ChevronRight, type LucideIcon } from 'lucide-react';

interface GuideSectionProps {
  icon: LucideIcon;
  title: string;
  defaultOpen?: boolean;
  children: ReactNode;
}

/** A bordered box whose heading opens and closes its body. */
export function GuideSection({ icon: Icon, title, defaultOpen = false, children }: GuideSectionProps) {
  const [open, setOpen] = useState(defaultOpen);
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
    <section className="overflow-hidden rounded-xl border" style={{ borderColor: 'var(--color-border)' }}>
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((v) => !v)}
        className={`flex w-full items-center gap-3 px-4 py-3 text-left hover:bg-[var(--color-bg-secondary)] ${
          open ? 'bg-[var(--color-bg-secondary)]' : 'bg-[var(--color-surface)]'
        }`}
      >
        <span
          className="flex h-8 w-8 items-center justify-center rounded-lg"
          style={{ background: 'var(--color-accent-subtle)', color: 'var(--color-accent)' }}
        >
          <Icon size={16} />
        </span>
        <span className="flex-1 text-sm font-medium" style={{ color: 'var(--color-text)' }}>
          {title}
        </span>
        <Chevron size={16} style={{ color: 'var(--color-text-tertiary)' }} />
      </button>
      {open && (
        <div className="flex flex-col gap-3 px-4 py-4 text-sm" style={{ background: 'var(--color-surface)', color: 'var(--color-text-secondary)' }}>
          {children}
        </div>
      )}
    </section>
  );
}
