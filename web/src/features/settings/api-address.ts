/**
 * Whether a typed server address may be used for requests: empty (back to the
 * default address) or a whole http(s) address with a host. A half-typed
 * "http://loc" passes, but "http:/", "localhost:8000" or "htp://x" do not.
 */
export function isUsableApiAddress(text: string): boolean {
  if (text === '') return true;
  if (text.trim() !== text) return false;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return false;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return false;
  // The parser repairs "http:/host" and "http:host"; only the full form counts.
  return url.hostname !== '' && /^https?:\/\/[^/]/i.test(text);
}
