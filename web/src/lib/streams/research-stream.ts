// Reader of the deep-research stream: JSON objects on "data: " lines, ended
// by "[DONE]" or by an event of type "done" (which is still delivered).
import { DelimitedBuffer } from './delimited-buffer';
import { readText } from './read-text';
import { parseJsonObject, type ResearchEvent } from './stream-events';

const DATA_PREFIX = 'data: ';
const DONE_MARKER = '[DONE]';

export async function* readResearchStream(body: ReadableStream<Uint8Array>): AsyncGenerator<ResearchEvent, void, undefined> {
  const lines = new DelimitedBuffer('\n');
  for await (const text of readText(body)) {
    for (const line of lines.push(text)) {
      if (!line.startsWith(DATA_PREFIX)) continue;
      const payload = line.slice(DATA_PREFIX.length);
      if (payload === DONE_MARKER) return;
      const event = parseJsonObject(payload);
      if (!event) continue;
      yield event as ResearchEvent;
      if (event.type === 'done') return;
    }
  }
}
