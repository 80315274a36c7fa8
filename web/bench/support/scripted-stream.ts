// The scripted chat answer of the streaming benchmarks: a few pieces at a time
// as server-sent events on a timer; and the floor, which appends each piece
// of such an answer as plain text to one text node.

export interface StreamScript {
  perTick: number;
  tickMs: number;
  /** After each tick, with the number of pieces sent so far. */
  onTick?: (sent: number) => void;
  /** Once the last piece and the end mark are sent. */
  onDone: () => void;
}

const encoder = new TextEncoder();

export function sseBody(pieces: string[], script: StreamScript): ReadableStream<Uint8Array> {
  let index = 0;
  let timer: ReturnType<typeof setInterval> | undefined;
  return new ReadableStream({
    start(controller) {
      timer = setInterval(() => {
        let text = '';
        for (let i = 0; i < script.perTick && index < pieces.length; i++, index++) {
          text += `data: ${JSON.stringify({ choices: [{ delta: { content: pieces[index] } }] })}\n`;
        }
        script.onTick?.(index);
        if (index >= pieces.length) {
          clearInterval(timer);
          controller.enqueue(encoder.encode(text + 'data: [DONE]\n'));
          controller.close();
          script.onDone();
          return;
        }
        controller.enqueue(encoder.encode(text));
      }, script.tickMs);
    },
    cancel() {
      clearInterval(timer);
    },
  });
}

/** Reads a scripted answer to its end, appending every piece to `text`. */
export async function appendAsText(response: Response, text: Text): Promise<void> {
  const reader = (response.body as ReadableStream<Uint8Array>).getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    buffer += decoder.decode(value, { stream: true });
    const lines = buffer.split('\n');
    buffer = lines.pop() ?? '';
    for (const line of lines) {
      if (!line.startsWith('data: ') || line === 'data: [DONE]') continue;
      const parsed = JSON.parse(line.slice(6)) as { choices: Array<{ delta: { content: string } }> };
      text.appendData(parsed.choices[0]?.delta.content ?? '');
    }
  }
}
