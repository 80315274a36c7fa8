import { describe, expect, it } from 'vitest';
import { readResearchStream } from './research-stream';
import { collect, everySplit, streamOf, utf8 } from '../../test/byte-streams';

const cases: Array<{ name: string; wire: string; types: unknown[] }> = [
  {
    name: 'only data lines count; unparsable and non-object payloads are skipped',
    wire:
      'event: ignored\n{"type":"synthesis"}\ndata: {"type":"search_call","arguments":{"query":"q"}}\n' +
      'data: not json\ndata: 42\ndata: null\ndata: {"type":"synthesis","text":"é😀"}\n',
    types: [
      { type: 'search_call', arguments: { query: 'q' } },
      { type: 'synthesis', text: 'é😀' },
    ],
  },
  {
    name: 'a done event is delivered and ends the stream',
    wire: 'data: {"type":"done","usage":{"total_tokens":3}}\ndata: {"type":"synthesis","text":"late"}\n',
    types: [{ type: 'done', usage: { total_tokens: 3 } }],
  },
  {
    name: 'the end marker ends the stream',
    wire: 'data: {"type":"error","message":"m"}\ndata: [DONE]\ndata: {"type":"synthesis"}\n',
    types: [{ type: 'error', message: 'm' }],
  },
  {
    name: 'CR LF ends: JSON tolerates the CR, the marker does not',
    wire: 'data: {"type":"synthesis","text":"a"}\r\ndata: [DONE]\r\ndata: {"type":"done"}\r\n',
    types: [{ type: 'synthesis', text: 'a' }, { type: 'done' }],
  },
  {
    name: 'a last line without a line feed is lost',
    wire: 'data: {"type":"synthesis","text":"a"}\ndata: {"type":"done"}',
    types: [{ type: 'synthesis', text: 'a' }],
  },
];

describe('readResearchStream', () => {
  for (const { name, wire, types } of cases) {
    it(name, async () => {
      for (const { label, chunks } of everySplit(utf8(wire))) {
        expect(await collect(readResearchStream(streamOf(chunks))), label).toEqual(types);
      }
    });
  }
});
