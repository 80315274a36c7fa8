import { describe, expect, it } from 'vitest';
import { readChatStream } from './chat-stream';
import { collect, everySplit, streamOf, trackedStreamOf, utf8 } from '../../test/byte-streams';

const cases: Array<{ name: string; wire: string; items: Array<{ event?: string; data: string }> }> = [
  {
    name: 'unnamed chunks up to the end marker',
    wire: 'data: {"choices":[{"delta":{"content":"Hi"}}]}\n\ndata: [DONE]\n',
    items: [{ data: '{"choices":[{"delta":{"content":"Hi"}}]}' }],
  },
  {
    name: 'an event name applies to the next data line only',
    wire: 'event: tool_call_start\ndata: {"tool":"t"}\ndata: {"second":true}\n',
    items: [{ event: 'tool_call_start', data: '{"tool":"t"}' }, { data: '{"second":true}' }],
  },
  {
    name: 'a blank line between event and data unsets the name',
    wire: 'event: tool_call_start\n\ndata: {"tool":"t"}\n',
    items: [{ data: '{"tool":"t"}' }],
  },
  {
    name: 'a white-space-only line unsets the name too',
    wire: 'event: tool_call_end\n \t \ndata: x\n',
    items: [{ data: 'x' }],
  },
  {
    name: 'comments, id lines and data without a blank leave the name as it was',
    wire: ': keep-alive\nevent:  inference_start  \nid: 7\ndata:nospace\n: c\ndata: x\n',
    items: [{ event: 'inference_start', data: 'x' }],
  },
  {
    name: 'the last line without a line feed is lost',
    wire: 'data: a\ndata: b',
    items: [{ data: 'a' }],
  },
  {
    name: 'the end marker stops reading even when more lines follow',
    wire: 'data: a\ndata: [DONE]\ndata: b\n',
    items: [{ data: 'a' }],
  },
  {
    name: 'CR LF line ends keep the CR in the payload, so the marker does not match',
    wire: 'event: agent_turn_start\r\ndata: a\r\ndata: [DONE]\r\ndata: b\r\n',
    items: [{ event: 'agent_turn_start', data: 'a\r' }, { data: '[DONE]\r' }, { data: 'b\r' }],
  },
  {
    name: 'payloads are not trimmed',
    wire: 'data:   padded  \n',
    items: [{ data: '  padded  ' }],
  },
  {
    name: 'multi-byte characters survive any split',
    wire: 'data: {"c":"é日本😀"}\nevent: ünïcode\ndata: ✓\n',
    items: [{ data: '{"c":"é日本😀"}' }, { event: 'ünïcode', data: '✓' }],
  },
  {
    name: 'unparsable payloads are delivered raw; parsing is the caller\'s',
    wire: 'data: {not json\n',
    items: [{ data: '{not json' }],
  },
];

describe('readChatStream', () => {
  for (const { name, wire, items } of cases) {
    it(name, async () => {
      for (const { label, chunks } of everySplit(utf8(wire))) {
        expect(await collect(readChatStream(streamOf(chunks))), label).toEqual(items);
      }
    });
  }

  it('releases the body at the end marker', async () => {
    const tracked = trackedStreamOf([utf8('data: a\ndata: [DONE]\n'), utf8('data: never read\n')]);
    await collect(readChatStream(tracked.stream));
    expect(tracked.cancelled()).toBe(true);
  });

  it('releases the body when the consumer stops early', async () => {
    const tracked = trackedStreamOf([utf8('data: a\ndata: b\n'), utf8('data: c\n')]);
    for await (const item of readChatStream(tracked.stream)) {
      expect(item.data).toBe('a');
      break;
    }
    expect(tracked.cancelled()).toBe(true);
  });

  it('passes a read failure on to the consumer', async () => {
    let pulls = 0;
    const failing = new ReadableStream<Uint8Array>({
      pull(controller) {
        if (pulls++ === 0) controller.enqueue(utf8('data: a\n'));
        else controller.error(new DOMException('The operation was aborted.', 'AbortError'));
      },
    });
    const seen: string[] = [];
    await expect(
      (async () => {
        for await (const item of readChatStream(failing)) seen.push(item.data);
      })(),
    ).rejects.toMatchObject({ name: 'AbortError' });
    expect(seen).toEqual(['a']);
  });
});
