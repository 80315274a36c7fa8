// Reader of the chat completion stream: "event: " lines name the next data
// line, "data: " lines carry payloads, "[DONE]" ends the stream.
import { DelimitedBuffer } from './delimited-buffer';
import { readText } from './read-text';
import type { ChatStreamItem } from './stream-events';

const EVENT_PREFIX = 'event: ';
const DATA_PREFIX = 'data: ';
const DONE_MARKER = '[DONE]';

/**
 * Yields one item per data line, in order. A line is only complete at its
 * line feed: text after the last one is dropped when the body ends. A CR
 * before the LF stays in the payload, so "[DONE]\r" is not the end marker.
 */
export async function* readChatStream(body: ReadableStream<Uint8Array>): AsyncGenerator<ChatStreamItem, void, undefined> {
  const lines = new DelimitedBuffer('\n');
  let eventName: string | undefined;
  for await (const text of readText(body)) {
    for (const line of lines.push(text)) {
      if (line.startsWith(EVENT_PREFIX)) {
        eventName = line.slice(EVENT_PREFIX.length).trim();
      } else if (line.startsWith(DATA_PREFIX)) {
        const data = line.slice(DATA_PREFIX.length);
        if (data === DONE_MARKER) return;
        yield eventName === undefined ? { data } : { event: eventName, data };
        eventName = undefined;
      } else if (line.trim() === '') {
        eventName = undefined;
      }
      // Comments, "id:" lines and "data:" without the blank are ignored.
    }
  }
}
