// Turns a response body into UTF-8 text pieces as they arrive.
//
// A multi-byte character split across two chunks is decoded whole once its
// last byte arrives. When the consumer stops early (a stream's end marker)
// or reading fails, the body is cancelled so the connection is released.
export async function* readText(body: ReadableStream<Uint8Array>): AsyncGenerator<string, void, undefined> {
  const reader = body.getReader();
  const decoder = new TextDecoder('utf-8');
  let finished = false;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      const text = decoder.decode(value, { stream: true });
      if (text !== '') yield text;
    }
    finished = true;
    const last = decoder.decode();
    if (last !== '') yield last;
  } finally {
    if (!finished) await reader.cancel().catch(() => undefined);
    reader.releaseLock();
  }
}
