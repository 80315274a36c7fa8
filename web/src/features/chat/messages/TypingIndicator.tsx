// Three bouncing dots with the stream's phase, while a reply has no text yet.
export function TypingIndicator({ phase }: { phase: string }) {
  return (
    <div className="my-2 flex items-center gap-2" data-testid="typing-indicator">
      {[0, 150, 300].map((delay) => (
        <span
          key={delay}
          className="h-1.5 w-1.5 animate-bounce rounded-full bg-[var(--color-text-tertiary)]"
          style={{ animationDelay: `${delay}ms` }}
        />
      ))}
      {phase !== '' && <span className="text-xs text-[var(--color-text-tertiary)]">{phase}</span>}
    </div>
  );
}
