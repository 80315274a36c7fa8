// Building blocks of the memory cards: the card frame and the result lines.
import type { ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import { cardClass, errorText, successText } from '../classes';
import type { Outcome } from '../use-card-action';

export function MemoryCard({ icon: Icon, title, children, accentLine }: { icon: LucideIcon; title: string; children: ReactNode; accentLine?: boolean }) {
  return (
    <section className={`${cardClass} relative overflow-hidden`} aria-label={title}>
      {accentLine && (
        <div
          className="absolute inset-x-0 top-0 h-[2px]"
          style={{ background: 'linear-gradient(to right, var(--color-accent-purple), var(--color-accent))' }}
          aria-hidden
        />
      )}
      <h3 className="mb-3 flex items-center gap-2 text-sm font-medium text-[var(--color-text)]">
        <Icon size={14} className="text-[var(--color-accent-purple)]" aria-hidden />
        {title}
      </h3>
      {children}
    </section>
  );
}

export function OutcomeLine({ outcome }: { outcome: Outcome | null }) {
  if (!outcome) return null;
  return (
    <p className={`mt-2 text-xs ${outcome.ok ? successText : errorText}`} role={outcome.ok ? 'status' : 'alert'}>
      {outcome.text}
    </p>
  );
}
