// The reader's own message: plain text in a bubble at the right.

export function UserBubble({ id, content }: { id: string; content: string }) {
  return (
    <div className="flex justify-end" data-role="user" data-message-id={id}>
      <div className="max-w-[85%] whitespace-pre-wrap break-words rounded-[var(--radius-xl)] rounded-br-[var(--radius-sm)] bg-[var(--color-user-bubble)] px-4 py-2.5 text-sm leading-relaxed text-[var(--color-user-bubble-text)]">
        {content}
      </div>
    </div>
  );
}
