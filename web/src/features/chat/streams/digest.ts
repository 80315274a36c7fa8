// Asks the server whether a spoken digest is ready for the reply just finished.
import { resolveApiBase, serverFetch } from '../../../lib/api';

export async function checkDigestAudio(): Promise<{ url: string } | undefined> {
  const base = resolveApiBase();
  try {
    const response = await serverFetch(`${base}/api/digest`);
    if (!response.ok) return undefined;
    const body = (await response.json()) as { audio_available?: unknown } | null;
    return body?.audio_available === true ? { url: `${base}/api/digest/audio` } : undefined;
  } catch {
    return undefined;
  }
}
