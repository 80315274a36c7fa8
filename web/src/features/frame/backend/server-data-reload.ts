/**
 * Models and server information are fetched at start, but on a cold start the
 * server is usually still booting then. They are fetched again when the server
 * comes back after being unreachable, or when it first answers after a failed
 * fetch; a server that stays up is not asked again.
 */
export function shouldReloadServerData(
  previousHealth: boolean | null,
  health: boolean,
  lastLoadFailed: boolean,
): boolean {
  if (!health) return false;
  return previousHealth === false || (previousHealth === null && lastLoadFailed);
}
