// Class lists shared by the page's controls; colours only from theme tokens.
export const inputClass =
  'w-full rounded-lg border border-[var(--color-input-border)] bg-[var(--color-input-bg)] px-3 py-2 text-sm text-[var(--color-text)] placeholder:text-[var(--color-text-tertiary)] focus:border-[var(--color-accent)] focus:outline-none';

export const primaryButtonClass =
  'inline-flex items-center justify-center gap-1.5 rounded-lg bg-[var(--color-accent)] px-4 py-2 text-sm font-medium text-[var(--color-on-accent)] hover:bg-[var(--color-accent-hover)] disabled:cursor-not-allowed disabled:bg-[var(--color-disabled-bg)] disabled:text-[var(--color-text-tertiary)]';

export const secondaryButtonClass =
  'inline-flex items-center justify-center gap-1.5 rounded-lg border border-[var(--color-border)] bg-[var(--color-bg-secondary)] px-3 py-1.5 text-xs font-medium text-[var(--color-text)] hover:border-[var(--color-accent)] disabled:cursor-not-allowed disabled:opacity-50';

export const cardClass = 'rounded-xl border border-[var(--color-border)] bg-[var(--color-surface)] p-4';

export const successText = 'text-[var(--color-success)]';
export const errorText = 'text-[var(--color-error)]';
export const warningText = 'text-[var(--color-warning)]';
export const secondaryText = 'text-[var(--color-text-secondary)]';
export const tertiaryText = 'text-[var(--color-text-tertiary)]';

/** A border in a theme colour mixed with transparency, as `style` (Tailwind cannot build it from a variable). */
export const mixedBorder = (colour: string, percent: number): { borderColor: string } => ({
  borderColor: `color-mix(in srgb, var(${colour}) ${percent}%, transparent)`,
});
