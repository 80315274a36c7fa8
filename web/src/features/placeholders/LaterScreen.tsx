import { Hammer } from 'lucide-react';

interface LaterScreenProps {
  title: string;
  summary: string;
}

/** Stands in for a screen that a later version brings, and says so. */
export function LaterScreen({ title, summary }: LaterScreenProps) {
  return (
    <div className="flex h-full items-center justify-center overflow-y-auto p-6">
      <div className="flex max-w-md flex-col items-center gap-3 text-center">
        <div className="flex h-12 w-12 items-center justify-center rounded-xl" style={{ background: 'var(--color-accent-subtle)' }}>
          <Hammer size={22} style={{ color: 'var(--color-accent)' }} />
        </div>
        <h1 className="text-xl font-semibold" style={{ color: 'var(--color-text)' }}>
          {title}
        </h1>
        <p className="text-sm" style={{ color: 'var(--color-text-secondary)' }}>
          {summary}
        </p>
        <p className="text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
          This screen is coming in a later version.
        </p>
      </div>
    </div>
  );
}
