// The message text as markdown once the markdown libraries are evaluated. The
// page document already preloads and compiles their chunk; evaluating it is
// left until a message needs it, so the interface paints first. Until then
// the text shows as it came, so it can be read and found in the page.
import type { ComponentProps } from 'react';
import { lazyModule } from '../../../lib/lazy-module';

type MarkdownModule = typeof import('./markdown-module');

const markdown = lazyModule('markdown renderer', () => import('./markdown-module'));
export const loadMarkdown = markdown.load;
/** The markdown module once evaluated, else null; asks for it on first use. */
export const useMarkdownModule = markdown.useModule;

type MarkdownProps = ComponentProps<MarkdownModule['Markdown']>;

/** The text as it came, in paragraphs as the rendered text will have them, so a swap barely moves anything. */
function PlainText({ text }: { text: string }) {
  return (
    <div className="prose">
      {text.split(/\n{2,}/).map((paragraph, index) => (
        <p key={index} className="whitespace-pre-wrap">
          {paragraph}
        </p>
      ))}
    </div>
  );
}

export function MessageMarkdown(props: MarkdownProps) {
  const module = useMarkdownModule();
  if (module) return <module.Markdown {...props} />;
  return <PlainText text={props.text} />;
}
