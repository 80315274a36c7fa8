import { useEffect, useState } from 'react';
import { Check, Copy } from 'lucide-react';

const COPIED_MS = 2_000;

/** A command block with a copy button that shows on hover. */
export function CopyableCommand({ text }: { text: string }) {
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = () => {
    // The check mark shows either way: a refused clipboard is not worth a message here.
    navigator.clipboard?.writeText(text).catch(() => {});
    setCopied(true);
  };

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
        onClick={copy}
        className="absolute right-2 top-2 hidden rounded p-1 group-hover:block"
        style={{ color: 'var(--color-text-secondary)' }}
      >
        {copied ? <Check size={14} /> : <Copy size={14} />}
      </button>
    </div>
  );
}
