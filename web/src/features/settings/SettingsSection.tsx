import type { ReactNode } from 'react';

/** One card of the settings page: a title over its rows. */
export function SettingsSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section
      aria-label={title}
      className="rounded-xl border p-5"
      style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)' }}
    >
      <h2 className="mb-2 text-sm font-semibold" style={{ color: 'var(--color-text)' }}>
        {title}
      </h2>
      {children}
    </section>
  );
}

/** Label and description on the left, the control on the right. */
export function SettingRow({ label, description, children }: { label?: string; description?: ReactNode; children: ReactNode }) {
  return (
    <div className="flex items-center justify-between gap-4 border-b py-3 last:border-b-0" style={{ borderColor: 'var(--color-border-subtle)' }}>
      <div className="min-w-0">
        {label !== undefined && (
          <div className="text-sm" style={{ color: 'var(--color-text)' }}>
            {label}
          </div>
        )}
        {description !== undefined && (
          <div className="text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
            {description}
          </div>
        )}
      </div>
      <div className="flex shrink-0 items-center gap-2">{children}</div>
    </div>
  );
}
