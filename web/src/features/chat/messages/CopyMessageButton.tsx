// Copies a reply's text; shown while the pointer is over the message.
import { Check, Copy } from 'lucide-react';
import { useCopied } from '../shared/use-copied';

export function CopyMessageButton({ text }: { text: string }) {
  const [copied, copy] = useCopied();
  return (
    <button
      type="button"
      title="Copy message"
      className="rounded p-1 text-[var(--color-text-tertiary)] opacity-0 transition-opacity hover:text-[var(--color-text-secondary)] group-hover:opacity-100"
      onClick={() => copy(text)}
    >
      {copied ? <Check size={14} /> : <Copy size={14} />}
    </button>
  );
}
