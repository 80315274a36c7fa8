// Helpers for feeding streamed answers to the readers in controlled chunks.

const encoder = new TextEncoder();

export function utf8(text: string): Uint8Array {
  return encoder.encode(text);
}

export interface TrackedStream {
  stream: ReadableStream<Uint8Array>;
  /** True once the consumer cancelled the body. */
  cancelled: () => boolean;
}

export function trackedStreamOf(chunks: Uint8Array[]): TrackedStream {
  let cancelled = false;
  let index = 0;
  const stream = new ReadableStream<Uint8Array>({
    pull(controller) {
      const chunk = chunks[index++];
      if (chunk === undefined) controller.close();
      else controller.enqueue(chunk);
    },
    cancel() {
      cancelled = true;
    },
  });
  return { stream, cancelled: () => cancelled };
}

export function streamOf(chunks: Uint8Array[]): ReadableStream<Uint8Array> {
  return trackedStreamOf(chunks).stream;
}

/**
 * Every way of delivering the bytes as two chunks (split at each offset,
 * including empty first and last chunks), plus one byte per chunk.
 */
export function everySplit(bytes: Uint8Array): Array<{ label: string; chunks: Uint8Array[] }> {
  const splits: Array<{ label: string; chunks: Uint8Array[] }> = [];
  for (let offset = 0; offset <= bytes.length; offset++) {
    splits.push({ label: `split at byte ${offset}`, chunks: [bytes.slice(0, offset), bytes.slice(offset)] });
  }
  splits.push({ label: 'one byte per chunk', chunks: Array.from(bytes, (byte) => Uint8Array.of(byte)) });
  return splits;
}

export async function collect<T>(items: AsyncIterable<T>): Promise<T[]> {
  const out: T[] = [];
  for await (const item of items) out.push(item);
  return out;
}
