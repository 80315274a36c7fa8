// The title line and the empty state shared by the dashboard's cards.
import type { LucideIcon } from 'lucide-react';

interface CardTitleProps {
  icon: LucideIcon;
  title: string;
  iconColor?: string;
}

export function CardTitle({ icon: Icon, title, iconColor }: CardTitleProps) {
  return (
    <h3 className="hud-label mb-3 flex items-center gap-1.5">
      <Icon size={12} style={iconColor ? { color: iconColor } : undefined} />
      {title}
    </h3>
  );
}

/** `tone` "error" when the text tells a failure rather than a wait. */
export function CardPlaceholder({ text, tone }: { text: string; tone?: 'error' }) {
  const color = tone === 'error' ? 'var(--color-error)' : 'var(--color-text-tertiary)';
  return (
    <div className="flex h-48 items-center justify-center px-4 text-center">
      <span className="hud-mono text-sm" role={tone === 'error' ? 'status' : undefined} style={{ color }}>
        {text}
      </span>
    </div>
  );
}
