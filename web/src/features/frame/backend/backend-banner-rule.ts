/**
 * Whether the "Cannot connect to backend" banner shows. Inside the desktop the
 * supervisor's boot state decides, so a server that is still starting never
 * raises the alarm; a plain page only has the health answer to go on.
 */
export function shouldShowBackendBanner(
  inDesktop: boolean,
  health: boolean | null,
  bootState: string | null,
): boolean {
  if (inDesktop) {
    return bootState === 'failed' || (bootState === 'ready' && health === false);
  }
  return health === false;
}

const STAGED_SERVER = '%LOCALAPPDATA%\\Kavelund\\sidecar';

/** What a user can paste into a console to start the server by hand. */
export const runManuallyCommand =
  `"${STAGED_SERVER}\\jre\\bin\\java.exe" -Dspring.profiles.active=embedded -jar ` +
  `"${STAGED_SERVER}\\backend.jar" --server.port=8000`;
