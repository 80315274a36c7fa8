// The analytics events the interface itself raises while App is mounted.
import { useEffect, useRef } from 'react';
import { useAppStore } from '../../store';
import { track } from './analytics';
import { hashId } from './hash-id';

const APP_OPENED_DELAY_MS = 500;

/** app_opened, half a second after start; kept until the analytics client is ready. */
export function useAppOpenedEvent(): void {
  useEffect(() => {
    const timer = setTimeout(() => track('app_opened'), APP_OPENED_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
}

/** model_changed when one model replaces another; model ids leave the page only as hashes. */
export function useModelChangeTracking(): void {
  const selectedModel = useAppStore((s) => s.selectedModel);
  const previous = useRef('');
  useEffect(() => {
    const from = previous.current;
    const to = selectedModel || '';
    previous.current = to;
    if (from === '' || to === '' || from === to) return;
    void Promise.all([hashId(from), hashId(to)]).then(([fromHash, toHash]) =>
      track('model_changed', { from_model_hash: fromHash, to_model_hash: toHash }),
    );
  }, [selectedModel]);
}
