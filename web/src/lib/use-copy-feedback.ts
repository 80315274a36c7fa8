import { useCallback, useEffect, useState } from 'react';
import { copyText } from './clipboard';

export type CopyFeedback = 'idle' | 'copied' | 'failed';

const FEEDBACK_MS = 2_000;

/** Copies text and reports how it went for two seconds, then returns to 'idle'. */
export function useCopyFeedback(): [CopyFeedback, (text: string) => void] {
  const [feedback, setFeedback] = useState<CopyFeedback>('idle');

  useEffect(() => {
    if (feedback === 'idle') return undefined;
    const timer = setTimeout(() => setFeedback('idle'), FEEDBACK_MS);
    return () => clearTimeout(timer);
  }, [feedback]);

  const copy = useCallback((text: string) => {
    void copyText(text).then((ok) => setFeedback(ok ? 'copied' : 'failed'));
  }, []);

  return [feedback, copy];
}
