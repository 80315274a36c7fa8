/**
 * A short one-way tag for an identifier (a model id, say), so the plain value
 * never leaves the page: the first 8 bytes of its SHA-256 digest in hex.
 * Empty text, or a platform without digests, gives the empty text.
 */
export async function hashId(text: string): Promise<string> {
  if (text === '') return '';
  try {
    const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
    return Array.from(new Uint8Array(digest, 0, 8), (byte) => byte.toString(16).padStart(2, '0')).join('');
  } catch {
    return '';
  }
}
