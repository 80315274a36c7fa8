// Small pieces the palette's lists share.
import type { ReactNode } from 'react';

export function ActivePill() {
  return (
    <span
      className="shrink-0 rounded-full px-2 py-0.5 text-[10px] font-medium"
      style={{ background: 'var(--color-accent-subtle)', color: 'var(--color-accent)' }}
    >
      Active
    </span>
  );
}

export function EmptyRows({ children }: { children: ReactNode }) {
  return (
    <p className="px-3 py-6 text-center text-sm" style={{ color: 'var(--color-text-tertiary)' }}>
      {children}
    </p>
  );
}
