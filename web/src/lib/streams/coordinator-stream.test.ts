import { describe, expect, it } from 'vitest';
import { readCoordinatorStream } from './coordinator-stream';
import { collect, everySplit, streamOf, utf8 } from '../../test/byte-streams';

const cases: Array<{ name: string; wire: string; events: unknown[] }> = [
  {
    name: 'the three data spellings read alike',
    wire:
      'data: {"type":"status","message":"s"}\n\n' +
      'data:data: {"type":"agent_start","agent":"a"}\n\n' +
      'data:{"type":"agent_chunk","agent":"a","chunk":"ü😀"}\n\n',
    events: [
      { type: 'status', message: 's' },
      { type: 'agent_start', agent: 'a' },
      { type: 'agent_chunk', agent: 'a', chunk: 'ü😀' },
    ],
  },
  {
    name: 'several lines in one block, trimmed, in order; other lines ignored',
    wire: '  data: {"type":"agent_start"}  \nevent: x\n: comment\ndata: {"type":"agent_done"}\n\n',
    events: [{ type: 'agent_start' }, { type: 'agent_done' }],
  },
  {
    name: 'unparsable payloads are skipped',
    wire: 'data: {broken\n\ndata: "text"\n\ndata: {"type":"done","elapsed_ms":5}\n\n',
    events: [{ type: 'done', elapsed_ms: 5 }],
  },
  {
    name: 'bare JSON lines are read when the body ends',
    wire: '{"type":"status"}\n{"type":"done","message":"m"}\n',
    events: [{ type: 'status' }, { type: 'done', message: 'm' }],
  },
  {
    name: 'a bare JSON line inside a closed block is not a payload',
    wire: '{"type":"status"}\n\ndata: {"type":"done"}\n\n',
    events: [{ type: 'done' }],
  },
  {
    name: 'a last block without a blank line is read at the end',
    wire: 'data: {"type":"status"}\n\ndata: {"type":"done"}',
    events: [{ type: 'status' }, { type: 'done' }],
  },
  {
    name: 'CR LF blocks hold no blank line and are all read at the end',
    wire: 'data: {"type":"status"}\r\n\r\ndata: {"type":"done"}\r\n\r\n',
    events: [{ type: 'status' }, { type: 'done' }],
  },
  {
    name: 'a done marker line is not JSON and is skipped',
    wire: 'data: [DONE]\n\ndata: {"type":"agent_error","agent":"x"}\n\n',
    events: [{ type: 'agent_error', agent: 'x' }],
  },
];

describe('readCoordinatorStream', () => {
  for (const { name, wire, events } of cases) {
    it(name, async () => {
      for (const { label, chunks } of everySplit(utf8(wire))) {
        expect(await collect(readCoordinatorStream(streamOf(chunks))), label).toEqual(events);
      }
    });
  }
});
