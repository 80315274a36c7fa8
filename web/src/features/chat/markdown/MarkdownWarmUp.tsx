// Evaluates the markdown renderer once the page is idle after its first
// paint, so a reply that arrives later finds it ready and its text does not
// change shape. Then draws small samples of every kind a message holds, one
// per idle slice, hidden and off screen: the first conversation opened
// afterwards finds the code compiled, the highlighter's grammars built, the
// style rules matched and the code and math fonts found and loaded, instead of
// paying for all of that in the task that draws it.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { whenIdle } from '../../../lib/when-idle';
import { loadMarkdown } from './MessageMarkdown';

type MarkdownModule = Awaited<ReturnType<typeof loadMarkdown>>;

let warmedUp = false;

export function MarkdownWarmUp() {
  const [step, setStep] = useState<{ module: MarkdownModule; sample: number } | null>(null);
  const layer = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (warmedUp) return undefined;
    let cancelled = false;
    const cancel = whenIdle(() => {
      loadMarkdown().then(
        (module) => {
          if (!cancelled) setStep({ module, sample: 0 });
        },
        () => undefined,
      );
    });
    return () => {
      cancelled = true;
      cancel();
    };
  }, []);

  // Laid out in the task that drew it, whether or not a frame follows.
  useLayoutEffect(() => {
    void layer.current?.offsetHeight;
  }, [step]);

  useEffect(() => {
    if (!step) return undefined;
    return whenIdle(() => {
      const sample = step.sample + 1;
      if (sample < step.module.WARM_UP_SAMPLES.length) return setStep({ module: step.module, sample });
      warmedUp = true;
      setStep(null);
    });
  }, [step]);

  if (!step) return null;
  const { Markdown, WARM_UP_SAMPLES } = step.module;
  return (
    <div
      ref={layer}
      aria-hidden="true"
      inert
      className="pointer-events-none fixed top-0 -left-[200vw] invisible w-[var(--chat-max-width)] overflow-hidden"
    >
      <Markdown text={WARM_UP_SAMPLES[step.sample] ?? ''} />
    </div>
  );
}
