import { describe, expect, it } from 'vitest';
import { agentsText, joinAgentChunk, parseCoordinatorResult } from './coordinator-result';
import {
  addSources,
  completeLatestPending,
  sortedSources,
  traceFromSearchCall,
  type ResearchSourceEntry,
} from './research-state';
import { closeToolCall, openToolCall } from './tool-calls';
import { createWriteThrottle } from './write-throttle';
import { coordinatorContext, coordinatorErrorText, failedReply, finalReply, quotedExcerpt } from './send-texts';
import { engineOf, researchUsage, streamTelemetry } from './reply-telemetry';

describe('parseCoordinatorResult', () => {
  it.each([
    [undefined, { quorResponse: 'Processing complete.', agentsUsed: [], elapsedMs: 0 }],
    [
      { type: 'done', result: { result: { quor_response: 'Deep text', agents_used: ['coder'] } } },
      { quorResponse: 'Deep text', agentsUsed: ['coder'], elapsedMs: 0 },
    ],
    [
      { type: 'done', message: 'Processing complete.', result: { quorResponse: 'Nested', elapsed_ms: '1500' } },
      { quorResponse: 'Nested', agentsUsed: [], elapsedMs: 1500 },
    ],
    [
      { quor_response: null, quorResponse: '', message: 'skipped', result: { message: 'Taken' } },
      { quorResponse: 'Taken', agentsUsed: [], elapsedMs: 0 },
    ],
    [
      { agents_used: [], elapsed_ms: 0, result: { agents_used: ['a', 'b'], elapsed_ms: 42 } },
      { quorResponse: 'Processing complete.', agentsUsed: ['a', 'b'], elapsedMs: 42 },
    ],
  ])('%j', (done, expected) => {
    expect(parseCoordinatorResult(done)).toEqual(expected);
  });

  it('follows at most six objects of the chain', () => {
    let event: Record<string, unknown> = { quor_response: 'too deep' };
    for (let i = 0; i < 6; i++) event = { result: event };
    expect(parseCoordinatorResult(event).quorResponse).toBe('Processing complete.');
    expect(parseCoordinatorResult(event.result as Record<string, unknown>).quorResponse).toBe('too deep');
  });

  it('names the agents or falls back', () => {
    expect(agentsText(['coder', 'web'])).toBe('coder, web');
    expect(agentsText([])).toBe('specialist agents');
  });
});

describe('joinAgentChunk', () => {
  it.each([
    ['Hello', 'world', 'Hello world'],
    ['Hello ', 'world', 'Hello world'],
    ['Hello', ' world', 'Hello world'],
    ['Hello', '', 'Hello '],
    ['', 'Hi', 'Hi'],
    ['a', 'b\r\n\u0000c', 'a b\nc'],
    ['a', undefined, 'a '],
  ])('%j + %j = %j', (buffer, chunk, joined) => {
    expect(joinAgentChunk(buffer, chunk)).toBe(joined);
  });
});

describe('research state', () => {
  it('completes the latest pending trace only', () => {
    let traces = [
      traceFromSearchCall('1', { arguments: { query: 'first' } }),
      traceFromSearchCall('2', { arguments: { query: 'second', person: 'Ann', time_range: 'last week' } }),
    ];
    traces = completeLatestPending(traces, { num_hits: 4, top_titles: ['A', 'B'] });
    expect(traces.map((t) => t.status)).toEqual(['pending', 'complete']);
    expect(traces[1]).toMatchObject({ numHits: 4, topTitles: ['A', 'B'], person: 'Ann', timeRange: 'last week' });
    traces = completeLatestPending(traces, { num_hits: 1, top_titles: [] });
    expect(traces.map((t) => t.status)).toEqual(['complete', 'complete']);
    expect(completeLatestPending(traces, { num_hits: 9 })).toEqual(traces);
  });

  it.each([
    ['no count', {}, undefined],
    ['a null count', { num_hits: null }, undefined],
    ['a count that is no number', { num_hits: 'many' }, undefined],
    ['a zero count', { num_hits: 0 }, 0],
    ['a count as text', { num_hits: '3' }, 3],
  ])('a search result with %s completes the trace with that count', (_name, event, numHits) => {
    const [trace] = completeLatestPending([traceFromSearchCall('1', { arguments: { query: 'q' } })], event);
    expect(trace?.status).toBe('complete');
    expect(trace?.numHits).toBe(numHits);
  });

  it('keeps the first source per numeric ref and sorts by ref', () => {
    const held = new Map<number, ResearchSourceEntry>();
    addSources(held, [
      { ref: 3, title: 'three' },
      { ref: '2', title: 'text ref' },
      { ref: 1, title: 'one' },
    ]);
    addSources(held, [{ ref: 1, title: 'one again' }, null, 'x', { ref: 2, title: 'two' }]);
    expect(sortedSources(held).map((s) => [s.ref, s.title])).toEqual([
      [1, 'one'],
      [2, 'two'],
      [3, 'three'],
    ]);
  });
});

describe('tool calls', () => {
  it('closes the earliest running call of the tool', () => {
    let calls = [openToolCall('a', { tool: 'search', arguments: '{}' }), openToolCall('b', { tool: 'search' })];
    expect(calls[1]?.arguments).toBe('');
    calls = closeToolCall(calls, { tool: 'search', success: true, latency: 12, result: 'ok' });
    expect(calls.map((c) => c.status)).toEqual(['success', 'running']);
    expect(calls[0]).toMatchObject({ latency: 12, result: 'ok' });
    calls = closeToolCall(calls, { tool: 'search', success: false });
    expect(calls.map((c) => c.status)).toEqual(['success', 'error']);
    expect(closeToolCall(calls, { tool: 'other', success: true })).toEqual(calls);
  });
});

describe('write throttle', () => {
  it('writes the first piece and then at most once per 80 ms', () => {
    let now = 1_000;
    const throttle = createWriteThrottle(() => now);
    const at = (t: number) => {
      now = t;
      return throttle.due();
    };
    expect([at(1_000), at(1_050), at(1_079), at(1_080), at(1_100), at(1_160)]).toEqual([
      true,
      false,
      false,
      true,
      false,
      true,
    ]);
  });

  it('spaces writes out to forty times a slow write, and back down by halves', () => {
    let now = 0;
    const throttle = createWriteThrottle(() => now);
    const at = (t: number) => {
      now = t;
      return throttle.due();
    };
    expect(at(1_000)).toBe(true);
    throttle.wrote(40);
    expect([at(2_599), at(2_600)]).toEqual([false, true]);
    throttle.wrote(2);
    expect([at(3_439), at(3_440)]).toEqual([false, true]);
    throttle.wrote(2);
    expect([at(3_899), at(3_900)]).toEqual([false, true]);
    for (let i = 0; i < 8; i++) throttle.wrote(1);
    expect([at(3_979), at(3_980)]).toEqual([false, true]);
  });
});

describe('send texts', () => {
  it('quotes the first 80 characters', () => {
    expect(quotedExcerpt('hi')).toBe('"hi"');
    expect(quotedExcerpt('x'.repeat(81))).toBe(`"${'x'.repeat(80)}..."`);
    expect(quotedExcerpt('x'.repeat(80))).toBe(`"${'x'.repeat(80)}"`);
  });

  it.each([
    ['', new DOMException('aborted', 'AbortError'), { reply: '(Generation stopped)' }],
    ['partial', new DOMException('aborted', 'AbortError'), { reply: 'partial' }],
    [
      '',
      new Error('Chat request failed: 500 - boom'),
      { reply: 'Error: Chat request failed: 500 - boom', logMessage: 'Stream error: Chat request failed: 500 - boom' },
    ],
    ['partial', new TypeError('network'), { reply: 'partial', logMessage: 'Stream error: network' }],
    ['', 'plain', { reply: 'Error: plain', logMessage: 'Stream error: plain' }],
  ])('failed reply %j with %s', (reply, error, expected) => {
    expect(failedReply(reply, error)).toEqual(expected);
  });

  it('fills an empty reply', () => {
    expect(finalReply('')).toBe('No response was generated. Please try again.');
    expect(finalReply('x')).toBe('x');
  });

  it('writes the coordinator context', () => {
    expect(coordinatorContext([])).toBe('');
    expect(
      coordinatorContext([
        { role: 'user', content: 'a' },
        { role: 'assistant', content: 'b' },
      ]),
    ).toBe('User: a\n\nAssistant: b');
  });

  it.each([
    [{ status: 503, message: 'Failed to coordinate agents: 503', response: { data: { error: 'busy' } } }, 'busy'],
    [
      { status: 500, message: 'Failed to coordinate agents: HTTP 500', response: { data: {} } },
      'Failed to coordinate agents: HTTP 500',
    ],
    [{ response: { data: { error: 'Failed to fetch' } } }, 'Failed to fetch'],
    [new Error('thrown'), 'thrown'],
  ])('coordinator error %j reads %s', (error, text) => {
    expect(coordinatorErrorText(error)).toBe(text);
  });
});

describe('telemetry', () => {
  const prefixes = ['gpt-', 'claude-'];
  it('tells cloud from local models', () => {
    expect(engineOf('gpt-4o', prefixes)).toBe('cloud');
    expect(engineOf('MiniMax-M2', prefixes)).toBe('cloud');
    expect(engineOf('chatgpt-4o-latest', prefixes)).toBe('cloud');
    expect(engineOf('llama3.2:1b', prefixes)).toBe('ollama');
  });

  it('derives speed only from non-zero completion counts', () => {
    expect(
      streamTelemetry(
        'm',
        prefixes,
        { totalMs: 2000, ttftMs: 100 },
        { completion_tokens: 50 },
        { score: 0.5, tier: 'simple', suggested_max_tokens: 512 },
      ),
    ).toEqual({
      engine: 'ollama',
      model_id: 'm',
      total_ms: 2000,
      ttft_ms: 100,
      tokens_per_sec: 25,
      complexity_score: 0.5,
      complexity_tier: 'simple',
      suggested_max_tokens: 512,
    });
    expect(streamTelemetry('m', prefixes, { totalMs: 2000 }, { completion_tokens: 0 })).toEqual({
      engine: 'ollama',
      model_id: 'm',
      total_ms: 2000,
    });
  });

  it('completes research usage', () => {
    expect(researchUsage({ prompt_tokens: 3, completion_tokens: 4 })).toEqual({
      prompt_tokens: 3,
      completion_tokens: 4,
      total_tokens: 7,
    });
    expect(researchUsage({})).toEqual({ prompt_tokens: 0, completion_tokens: 0, total_tokens: 0 });
    expect(researchUsage(undefined)).toBeUndefined();
  });
});
