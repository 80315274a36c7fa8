import { Sparkles } from 'lucide-react';

interface WelcomeHeaderProps {
  title: string;
  line: string;
  showVersionPill?: boolean;
}

export function WelcomeHeader({ title, line, showVersionPill = false }: WelcomeHeaderProps) {
  return (
    <header className="flex flex-col items-center gap-3 text-center">
      <div
        className="flex h-16 w-16 items-center justify-center rounded-2xl"
        style={{ background: 'var(--color-accent-subtle)' }}
      >
        <Sparkles size={32} style={{ color: 'var(--color-accent)' }} />
      </div>
      <h1 className="text-3xl font-bold" style={{ color: 'var(--color-text)' }}>
        {title}
      </h1>
      <p className="max-w-xl text-sm" style={{ color: 'var(--color-text-secondary)' }}>
        {line}
      </p>
      {showVersionPill && (
        <span
          className="rounded-full px-2.5 py-0.5 font-mono text-xs"
          style={{ background: 'var(--color-bg-tertiary)', color: 'var(--color-text-secondary)' }}
        >
          v2.8
        </span>
      )}
    </header>
  );
}

export const selfHostedLine =
  'Private AI that runs on your hardware. Chat, tools, agents, and energy profiling — no cloud required.';
