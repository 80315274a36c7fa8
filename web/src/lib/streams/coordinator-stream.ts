// Reader of the coordinator stream: blocks separated by blank lines, each
// line a "data:" payload in one of three spellings. Servers that send bare
// JSON lines without blank lines are read when the body ends.
import { DelimitedBuffer } from './delimited-buffer';
import { readText } from './read-text';
import { parseJsonObject, type CoordinatorEvent } from './stream-events';

// Longest first: "data:data: " is a doubled prefix some servers emit.
const DATA_PREFIXES = ['data:data: ', 'data: ', 'data:'];

function payloadOf(line: string, acceptBareJson: boolean): string | undefined {
  for (const prefix of DATA_PREFIXES) {
    if (line.startsWith(prefix)) return line.slice(prefix.length);
  }
  return acceptBareJson && line.startsWith('{') ? line : undefined;
}

function* eventsOf(block: string, acceptBareJson: boolean): Generator<CoordinatorEvent> {
  for (const rawLine of block.split('\n')) {
    const payload = payloadOf(rawLine.trim(), acceptBareJson);
    if (payload === undefined) continue;
    const event = parseJsonObject(payload);
    if (event) yield event as CoordinatorEvent;
  }
}

/** Yields every event in order; the caller keeps the last one of type "done". */
export async function* readCoordinatorStream(
  body: ReadableStream<Uint8Array>,
): AsyncGenerator<CoordinatorEvent, void, undefined> {
  const blocks = new DelimitedBuffer('\n\n');
  for await (const text of readText(body)) {
    for (const block of blocks.push(text)) yield* eventsOf(block, false);
  }
  const rest = blocks.remainder();
  if (rest.trim() !== '') yield* eventsOf(rest, true);
}
