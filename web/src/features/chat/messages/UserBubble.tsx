// The reader's own message: plain text in a bubble at the right.

/** Its row and bubble, shared with the far groups' text (far-text.ts). */
export const USER_ROW_CLASS = 'flex justify-end';
export const USER_BUBBLE_CLASS =
  'max-w-[85%] whitespace-pre-wrap break-words rounded-[var(--radius-xl)] rounded-br-[var(--radius-sm)] bg-[var(--color-user-bubble)] px-4 py-2.5 text-sm leading-relaxed text-[var(--color-user-bubble-text)]';

export function UserBubble({ id, content }: { id: string; content: string }) {
  return (
    <div className={USER_ROW_CLASS} data-role="user" data-message-id={id}>
      <div className={USER_BUBBLE_CLASS}>{content}</div>
    </div>
  );
}
