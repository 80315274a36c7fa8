// The models Ollama holds, asked of Ollama itself on its fixed local port.
export const OLLAMA_TAGS_URL = 'http://localhost:11434/api/tags';

export interface LocalModel {
  name: string;
  size: number;
}

/** The answer's models in answer order; entries without a name are left out. */
export async function fetchLocalModels(signal?: AbortSignal): Promise<LocalModel[]> {
  const response = await fetch(OLLAMA_TAGS_URL, { signal });
  if (!response.ok) throw new Error(`Ollama answered ${response.status}`);
  const body = (await response.json()) as { models?: unknown };
  if (!Array.isArray(body.models)) return [];
  return body.models.flatMap((entry: unknown) => {
    if (typeof entry !== 'object' || entry === null) return [];
    const { name, size } = entry as { name?: unknown; size?: unknown };
    if (typeof name !== 'string' || name === '') return [];
    return [{ name, size: typeof size === 'number' && Number.isFinite(size) ? size : 0 }];
  });
}

/** " (4.7 GB)" style size in decimal gigabytes with one decimal. */
export function gigabytes(size: number): string {
  return `${(size / 1_000_000_000).toFixed(1)} GB`;
}
