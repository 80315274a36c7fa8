import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { deleteInstalledModel, downloadModel, type PaletteMarks } from './model-actions';
import { usePullingModel } from './pull-follow';

const JUST_DOWNLOADED_MS = 3000;

export interface ModelJobs {
  downloading: string | null;
  justDownloaded: string | null;
  deleting: string | null;
  error: string | null;
  download(id: string): void;
  remove(id: string): void;
}

/**
 * The palette's download and delete marks. A job still running when the
 * palette closes finishes its store and log work; its marks go with the
 * palette, except the model being pulled, which a palette opened again shows.
 */
export function useModelJobs(): ModelJobs {
  const downloading = usePullingModel();
  const [justDownloaded, setJustDownloaded] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const clearTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      clearTimeout(clearTimer.current);
    };
  }, []);

  const marks = useMemo<PaletteMarks>(
    () => ({
      setJustDownloaded: (id) => {
        if (!mounted.current) return;
        setJustDownloaded(id);
        clearTimeout(clearTimer.current);
        clearTimer.current = setTimeout(() => setJustDownloaded(null), JUST_DOWNLOADED_MS);
      },
      setDeleting: (id) => {
        if (mounted.current) setDeleting(id);
      },
      setError: (text) => {
        if (mounted.current) setError(text);
      },
      isShown: () => mounted.current,
    }),
    [],
  );

  const download = useCallback(
    (id: string) => void downloadModel(id, marks),
    [marks],
  );
  const remove = useCallback((id: string) => void deleteInstalledModel(id, marks), [marks]);

  return { downloading, justDownloaded, deleting, error, download, remove };
}
