/**
 * Whether the "Cannot connect to backend" banner shows. Inside the desktop the
 * supervisor's boot state decides, so a server that is still starting never
 * raises the alarm unless the boot already names a problem (another user's
 * listener on the port); a plain page only has the health answer to go on.
 */
export function shouldShowBackendBanner(
  inDesktop: boolean,
  health: boolean | null,
  bootState: string | null,
  bootMessage: string | null = null,
): boolean {
  if (inDesktop) {
    if (bootState === 'starting') return bootMessage !== null && health !== true;
    return bootState === 'failed' || (bootState === 'ready' && health === false);
  }
  return health === false;
}

const SERVER_ARGUMENTS = '-Dspring.profiles.active=embedded -jar';
const SERVER_PORT = '--server.port=8000';

// Where the supervisor stages the server: the local application data folder,
// which outside Windows is LOCALAPPDATA if set, else XDG_DATA_HOME, else
// ~/.local/share. The shell works it out from the user's own environment.
const WINDOWS_STAGED = '%LOCALAPPDATA%\\Kavelund\\sidecar';
const POSIX_STAGED = '${LOCALAPPDATA:-${XDG_DATA_HOME:-$HOME/.local/share}}/Kavelund/sidecar';

/** What a user can paste into a console to start the server by hand, for the platform the page runs on. */
export function runManuallyCommand(userAgent: string = navigator.userAgent): string {
  if (/Windows/.test(userAgent)) {
    return `"${WINDOWS_STAGED}\\jre\\bin\\java.exe" ${SERVER_ARGUMENTS} "${WINDOWS_STAGED}\\backend.jar" ${SERVER_PORT}`;
  }
  return `"${POSIX_STAGED}/jre/bin/java" ${SERVER_ARGUMENTS} "${POSIX_STAGED}/backend.jar" ${SERVER_PORT}`;
}
