/**
 * Models and server information are fetched at start, but on a cold start the
 * server is usually still booting then. They are fetched again when the server
 * comes back after being unreachable, and on every healthy poll after a failed
 * fetch until one succeeds (a server that just turned healthy may not serve
 * them yet); once loaded, a server that stays up is not asked again.
 */
export function shouldReloadServerData(
  previousHealth: boolean | null,
  health: boolean,
  lastLoadFailed: boolean,
): boolean {
  if (!health) return false;
  return previousHealth === false || lastLoadFailed;
}
