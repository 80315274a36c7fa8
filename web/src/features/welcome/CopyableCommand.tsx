import { Check, Copy } from 'lucide-react';
import { useCopyFeedback } from '../../lib/use-copy-feedback';

/** A command block with a copy button that shows on hover. */
export function CopyableCommand({ text }: { text: string }) {
  const [feedback, copy] = useCopyFeedback();
  // The check mark shows either way: a refused clipboard is not worth a message here.
  const copied = feedback !== 'idle';

  return (
    <div className="group relative">
      <pre
        className="whitespace-pre-wrap break-all rounded-lg px-3 py-2.5 pr-10 font-mono text-xs"
        style={{ background: 'var(--color-bg-tertiary)', color: 'var(--color-text)' }}
      >
        {text}
      </pre>
      <button
        type="button"
        title="Copy"
        aria-label="Copy"
        onClick={() => copy(text)}
        className="absolute right-2 top-2 hidden rounded p-1 group-hover:block"
        style={{ color: 'var(--color-text-secondary)' }}
      >
        {copied ? <Check size={14} /> : <Copy size={14} />}
      </button>
    </div>
  );
}
