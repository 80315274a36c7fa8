// The message text as markdown once the markdown libraries are evaluated. The
// page document already preloads and compiles their chunk; evaluating it is
// left until a message needs it, so the interface paints first. Until then
// the text shows as it came, so it can be read and found in the page.
import { useEffect, useSyncExternalStore, type ComponentProps } from 'react';

type MarkdownModule = typeof import('./markdown-module');

let loaded: MarkdownModule | null = null;
let loading: Promise<MarkdownModule> | null = null;
const listeners = new Set<() => void>();

export function loadMarkdown(): Promise<MarkdownModule> {
  loading ??= import('./markdown-module').then(
    (module) => {
      loaded = module;
      for (const listener of listeners) listener();
      return module;
    },
    (error: unknown) => {
      // A failed load may be tried again by the next message that needs it.
      loading = null;
      throw error;
    },
  );
  return loading;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The markdown module once evaluated, else null; asks for it on first use. */
export function useMarkdownModule(): MarkdownModule | null {
  const module = useSyncExternalStore(subscribe, () => loaded);
  useEffect(() => {
    if (!module) loadMarkdown().catch((error: unknown) => console.error('The markdown renderer did not load', error));
  }, [module]);
  return module;
}

/**
 * Evaluates the renderer once the page is idle after its first paint, so a
 * reply that arrives later finds it ready and its text does not change shape.
 */
export function useMarkdownWarmUp(): void {
  useEffect(() => {
    if (loaded) return undefined;
    const load = () => void loadMarkdown().catch(() => undefined);
    if (typeof requestIdleCallback === 'function') {
      const handle = requestIdleCallback(load, { timeout: 300 });
      return () => cancelIdleCallback(handle);
    }
    const timer = setTimeout(load, 200);
    return () => clearTimeout(timer);
  }, []);
}

type MarkdownProps = ComponentProps<MarkdownModule['Markdown']>;

export function MessageMarkdown(props: MarkdownProps) {
  const module = useMarkdownModule();
  if (module) return <module.Markdown {...props} />;
  // Paragraphs as the rendered text will have them, so the swap barely moves anything.
  return (
    <div className="prose">
      {props.text.split(/\n{2,}/).map((paragraph, index) => (
        <p key={index} className="whitespace-pre-wrap">
          {paragraph}
        </p>
      ))}
    </div>
  );
}
