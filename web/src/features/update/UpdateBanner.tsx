import { updateBannerStyles as styles } from './update-banner-styles';
import { useUpdateBanner } from './use-update-banner';

const BELL_CLEARANCE = 32;

/** Offers a newer desktop build across the top of the window; renders nothing while there is none. */
export function UpdateBanner() {
  const { state, download, relaunch, later, disableAutoUpdates } = useUpdateBanner();
  const { status, version, progress, error, dismissed } = state;
  if (status === 'idle' || dismissed) return null;

  return (
    <div role="status" data-testid="update-banner" data-page-layer style={styles.banner}>
      {/* Clear of the approvals bell, which stays fixed at the window's top right corner. */}
      <div style={{ ...styles.row, marginRight: BELL_CLEARANCE }}>
        {status === 'available' && (
          <>
            <span style={{ color: '#cdd6f4' }}>
              Update available: <strong>v{version}</strong>
            </span>
            <div style={styles.actions}>
              <button type="button" style={styles.primaryBtn} onClick={() => void download()}>
                Download
              </button>
              <button type="button" style={styles.secondaryBtn} onClick={later}>
                Later
              </button>
              <button type="button" style={styles.muteBtn} onClick={disableAutoUpdates}>
                Disable auto-updates
              </button>
            </div>
          </>
        )}
        {status === 'downloading' && (
          <>
            <span style={{ color: '#cdd6f4' }}>Downloading update... {progress}%</span>
            <div style={styles.progressBar} role="progressbar" aria-valuenow={progress} aria-valuemin={0} aria-valuemax={100}>
              <div style={{ ...styles.progressFill, width: `${progress}%` }} />
            </div>
          </>
        )}
        {status === 'ready' && (
          <>
            <span style={{ color: '#a6e3a1' }}>Update installed.</span>
            <div style={styles.actions}>
              <button type="button" style={styles.successBtn} onClick={() => void relaunch()}>
                Relaunch now
              </button>
              <button type="button" style={styles.secondaryBtn} onClick={later}>
                Later
              </button>
            </div>
          </>
        )}
        {status === 'error' && <span style={{ color: '#f38ba8' }}>Update error: {error}</span>}
      </div>
    </div>
  );
}
