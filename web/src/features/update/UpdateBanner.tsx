/**
 * Offers newer desktop builds. The program ships no updater yet, so there is
 * never anything to offer; a later version brings the checks and the strip.
 */
export function UpdateBanner() {
  return null;
}
