// The three small switches above the message box.
import type { ReactNode } from 'react';
import { Bot, Search } from 'lucide-react';

interface ToggleProps {
  on: boolean;
  title: string;
  disabled: boolean;
  onClick: () => void;
  children: ReactNode;
}

function Toggle({ on, title, disabled, onClick, children }: ToggleProps) {
  const look = on
    ? 'bg-[var(--color-accent-subtle)] border-[var(--color-accent)] text-[var(--color-accent)]'
    : 'bg-transparent border-[var(--color-border)] text-[var(--color-text-tertiary)]';
  return (
    <button
      type="button"
      aria-pressed={on}
      title={title}
      disabled={disabled}
      onClick={onClick}
      className={`flex items-center gap-1 rounded-full border px-2.5 py-1 text-xs disabled:opacity-50 ${look}`}
    >
      {children}
    </button>
  );
}

interface ModeTogglesProps {
  coordinator: boolean;
  streaming: boolean;
  deepResearch: boolean;
  busy: boolean;
  onCoordinator: () => void;
  onStreaming: () => void;
  onDeepResearch: () => void;
}

export function ModeToggles(p: ModeTogglesProps) {
  const researchTitle = p.coordinator
    ? 'Deep Research disabled in Quor mode'
    : `Deep Research: ${p.deepResearch ? 'on' : 'off'}`;
  return (
    <div className="flex justify-center gap-2">
      <Toggle
        on={p.coordinator}
        title={`Orvik Coordinator: ${p.coordinator ? 'on' : 'off'}`}
        disabled={p.busy}
        onClick={p.onCoordinator}
      >
        <Bot size={12} />
        Orvik Coordinator
      </Toggle>
      <Toggle
        on={p.streaming}
        title={`Streaming: ${p.streaming ? 'on' : 'off'}`}
        disabled={p.busy}
        onClick={p.onStreaming}
      >
        S Streaming
      </Toggle>
      <Toggle on={p.deepResearch} title={researchTitle} disabled={p.busy || p.coordinator} onClick={p.onDeepResearch}>
        <Search size={12} />
        Deep Research
      </Toggle>
    </div>
  );
}
