// The banner's state: automatic checks while the desktop window is open, and
// the download, install and relaunch of an update that a check found.
import { useCallback, useEffect, useRef, useState } from 'react';
import { isDesktopShell, messageOf } from '../../lib/api';
import { UPDATE_CHECK_INTERVAL, checkForUpdate, relaunchApplication, type Update } from './check-for-update';
import { NO_PROGRESS, progressAfter } from './download-progress';
import { isAutoUpdateDisabled, isUpdaterOffForBuild, setAutoUpdateDisabled } from './update-flag';

export type UpdateStatus = 'idle' | 'available' | 'downloading' | 'ready' | 'error';

export interface UpdateBannerState {
  status: UpdateStatus;
  version: string;
  progress: number;
  error: string;
  dismissed: boolean;
}

const ERROR_SHOWN_MS = 5000;

const INITIAL: UpdateBannerState = { status: 'idle', version: '', progress: 0, error: '', dismissed: false };

export function useUpdateBanner() {
  const [state, setState] = useState<UpdateBannerState>(INITIAL);
  const update = useRef<Update | null>(null);
  const downloadRunning = useRef(false);
  const alive = useRef(true);
  const errorTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const change = useCallback((partial: Partial<UpdateBannerState>) => {
    if (alive.current) setState((previous) => ({ ...previous, ...partial }));
  }, []);

  const showError = useCallback(
    (error: string) => {
      change({ status: 'error', error });
      clearTimeout(errorTimer.current);
      errorTimer.current = setTimeout(() => change({ status: 'idle' }), ERROR_SHOWN_MS);
    },
    [change],
  );

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      clearTimeout(errorTimer.current);
    };
  }, []);

  // The start decision is taken once; a flag set later stops each check at its first step.
  useEffect(() => {
    if (typeof window === 'undefined' || !isDesktopShell() || isAutoUpdateDisabled() || isUpdaterOffForBuild()) {
      return undefined;
    }
    const runCheck = async () => {
      if (isAutoUpdateDisabled()) return;
      try {
        const found = await checkForUpdate();
        if (!found) return;
        update.current = found;
        change({ status: 'available', version: found.version, dismissed: false });
      } catch {
        // No updater, or it refused: try again at the next interval, silently.
      }
    };
    void runCheck();
    const timer = setInterval(() => void runCheck(), UPDATE_CHECK_INTERVAL);
    return () => clearInterval(timer);
  }, [change]);

  const download = useCallback(async () => {
    const pending = update.current;
    if (!pending) return;
    if (downloadRunning.current) {
      // One download at a time: show the one that runs instead of starting another.
      change({ status: 'downloading' });
      return;
    }
    downloadRunning.current = true;
    change({ status: 'downloading', progress: 0 });
    const total = pending.contentLength;
    let progress = NO_PROGRESS;
    try {
      await pending.downloadAndInstall((event) => {
        progress = progressAfter(progress, event, total);
        change({ progress: progress.percent });
      });
      change({ status: 'ready' });
    } catch (error) {
      showError((error == null ? '' : messageOf(error)) || 'Download failed');
    } finally {
      downloadRunning.current = false;
    }
  }, [change, showError]);

  const relaunch = useCallback(async () => {
    try {
      await relaunchApplication();
    } catch {
      showError('Please restart the application manually');
    }
  }, [showError]);

  const later = useCallback(() => change({ dismissed: true }), [change]);

  const disableAutoUpdates = useCallback(() => {
    setAutoUpdateDisabled(true);
    change({ status: 'idle', dismissed: false });
  }, [change]);

  return { state, download, relaunch, later, disableAutoUpdates };
}
