// Frame of a fenced code block: language label and, in answers, a copy button.
import type { ReactNode } from 'react';
import type { Element } from 'hast';
import { textOf } from './hast-text';
import { Check, Copy } from 'lucide-react';
import { useCopied } from '../shared/use-copied';

interface FenceProps {
  node?: Element;
  children?: ReactNode;
}

function codeElement(node: Element | undefined): Element | undefined {
  return node?.children.find((c): c is Element => c.type === 'element' && c.tagName === 'code');
}

export function codeLanguage(code: Element | undefined): string | undefined {
  const classes: unknown = code?.properties.className;
  const list = Array.isArray(classes) ? classes.map(String) : typeof classes === 'string' ? classes.split(/\s+/) : [];
  for (const name of list) {
    const match = /^language-([\w-]+)/.exec(name);
    if (match) return match[1];
  }
  return undefined;
}

/** The block's text: all its pieces joined, one final line feed removed. */
export function codeText(code: Element | undefined): string {
  return code ? textOf(code).replace(/\n$/, '') : '';
}

function Frame({ node, children, withCopy }: FenceProps & { withCopy: boolean }) {
  const code = codeElement(node);
  const language = codeLanguage(code);
  const [copied, copy] = useCopied();
  return (
    <div className="code-block-wrapper my-3 overflow-hidden rounded-[var(--radius-md)]">
      <div className="flex items-center justify-between bg-[var(--color-bg-tertiary)] px-4 py-1.5 text-xs text-[var(--color-text-tertiary)]">
        <span className="font-mono">{language ?? 'code'}</span>
        {withCopy && (
          <button
            type="button"
            className="flex items-center gap-1 hover:text-[var(--color-text-secondary)]"
            onClick={() => copy(codeText(code))}
          >
            {copied ? <Check size={12} /> : <Copy size={12} />}
            {copied ? 'Copied' : 'Copy'}
          </button>
        )}
      </div>
      <pre className="m-0 rounded-none">{children}</pre>
    </div>
  );
}

export function CodeBlock(props: FenceProps) {
  return <Frame {...props} withCopy />;
}

export function AgentCodeBlock(props: FenceProps) {
  return <Frame {...props} withCopy={false} />;
}
