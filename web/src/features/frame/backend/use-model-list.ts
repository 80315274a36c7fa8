import { useEffect } from 'react';
import { listModels } from '../../../lib/api';
import { useAppStore } from '../../../store';

/** Fetches the server's models at start and again whenever `reloadToken` changes. */
export function useModelList(reloadToken: number, reportLoad: (ok: boolean) => void): void {
  useEffect(() => {
    let alive = true;
    const selectedAtStart = useAppStore.getState().selectedModel;
    listModels().then(
      (models) => {
        if (!alive) return;
        const store = useAppStore.getState();
        store.setModels(models);
        const first = models[0];
        if (!selectedAtStart && first) store.setSelectedModel(first.id);
        reportLoad(true);
      },
      (error: unknown) => {
        if (!alive) return;
        console.error('[App] Failed to fetch models', error);
        useAppStore.getState().setModels([]);
        reportLoad(false);
      },
    );
    return () => {
      alive = false;
    };
  }, [reloadToken, reportLoad]);
}
