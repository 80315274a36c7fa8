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

export function CardPlaceholder({ text }: { text: string }) {
  return (
    <div className="flex h-48 items-center justify-center">
      <span className="hud-mono text-sm" style={{ color: 'var(--color-text-tertiary)' }}>
        {text}
      </span>
    </div>
  );
}
