// A module evaluated on demand, read by components without Suspense: they
// draw without it (null) until it is ready and are woken once it is.
import { useEffect, useSyncExternalStore } from 'react';

export interface LazyModule<M> {
  load: () => Promise<M>;
  /** The module once evaluated, else null; asks for it on first use. */
  useModule: () => M | null;
}

export function lazyModule<M>(name: string, importer: () => Promise<M>): LazyModule<M> {
  let loaded: M | null = null;
  let loading: Promise<M> | null = null;
  const listeners = new Set<() => void>();
  const subscribe = (listener: () => void) => {
    listeners.add(listener);
    return () => listeners.delete(listener);
  };
  const load = () =>
    (loading ??= importer().then(
      (module) => {
        loaded = module;
        for (const listener of listeners) listener();
        return module;
      },
      (error: unknown) => {
        // A failed load may be tried again by the next use.
        loading = null;
        throw error;
      },
    ));
  const useModule = () => {
    const module = useSyncExternalStore(subscribe, () => loaded);
    useEffect(() => {
      if (!module) load().catch((error: unknown) => console.error(`The ${name} did not load`, error));
    }, [module]);
    return module;
  };
  return { load, useModule };
}
