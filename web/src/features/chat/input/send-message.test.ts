import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { IDLE_STREAM_STATE, useAppStore, type ChatMessage } from '../../../store';
import { sendMessage } from './send-message';
import { currentSend, stopCurrentSend } from '../streams/send-session';
import { liveText } from '../streams/live-reply';
import { readConversation } from '../streams/reply-writer';
import { installFakeServer, jsonResponse, settle } from '../shared/test-support/fake-server';

function resetStore(selectedModel = 'llama3.2:1b') {
  useAppStore.setState({
    conversations: [],
    activeId: null,
    messages: [],
    streamState: { ...IDLE_STREAM_STATE },
    selectedModel,
    deepResearch: false,
    savings: null,
    liveEnergy: null,
    logEntries: [],
  });
}

const data = (value: unknown) => `data: ${JSON.stringify(value)}\n`;
const chunk = (text: string) => data({ choices: [{ delta: { content: text } }] });
const messages = (): ChatMessage[] => useAppStore.getState().messages;
const logs = () => useAppStore.getState().logEntries.map((e) => e.message);

let server: ReturnType<typeof installFakeServer>;

beforeEach(() => {
  resetStore();
  server = installFakeServer();
  server.on('GET', '/api/digest', () => jsonResponse({ audio_available: false }));
  server.on('GET', '/v1/savings', () =>
    jsonResponse({
      total_calls: 9,
      total_tokens: 1,
      total_prompt_tokens: 0,
      total_completion_tokens: 1,
      local_cost: 0,
      per_provider: [],
    }),
  );
});

afterEach(() => {
  stopCurrentSend();
  vi.unstubAllGlobals();
});

describe('chat mode', () => {
  it('streams tool calls and text into the reply and ends idle', async () => {
    const feed = server.stream('POST', '/v1/chat/completions');
    const running = sendMessage('  What is up?  ', false);
    expect(running).not.toBeNull();
    const f = await feed;
    expect(useAppStore.getState().streamState).toMatchObject({ isStreaming: true, phase: 'Generating...' });
    f.push('event: tool_call_start\n' + data({ tool: 'search', arguments: '{"q":"up"}' }));
    f.push('event: tool_call_start\n' + data({ tool: 'search', arguments: '{"q":"down"}' }));
    f.push('event: tool_call_end\n' + data({ tool: 'search', success: true, latency: 12, result: 'ok' }));
    f.push(chunk('Hello'));
    f.push(
      chunk(' world') +
        data({
          usage: { prompt_tokens: 3, completion_tokens: 2, total_tokens: 5 },
          complexity: { score: 0.25, tier: 'simple', suggested_max_tokens: 256 },
        }),
    );
    f.push('data: not json\n');
    // Shown from memory at the next frame, before any later write.
    await vi.waitFor(() => expect(useAppStore.getState().streamState.content).toBe('Hello world'));
    f.push('data: [DONE]\n');
    f.end();
    await running;

    const [user, reply] = messages();
    expect(user).toMatchObject({ role: 'user', content: 'What is up?' });
    expect(reply?.content).toBe('Hello world');
    expect(reply?.isResearch).toBeUndefined();
    expect(reply?.toolCalls?.map((c) => c.status)).toEqual(['success', 'running']);
    expect(reply?.usage).toEqual({ prompt_tokens: 3, completion_tokens: 2, total_tokens: 5 });
    expect(reply?.telemetry).toMatchObject({
      engine: 'ollama',
      model_id: 'llama3.2:1b',
      complexity_tier: 'simple',
      suggested_max_tokens: 256,
    });
    expect(useAppStore.getState().streamState).toEqual(IDLE_STREAM_STATE);
    expect(logs()).toEqual([
      'Request: "What is up?" - llama3.2:1b',
      'Calling search({"q":"up"})',
      'Calling search({"q":"down"})',
      'Response: 11 chars',
    ]);
    await settle();
    expect(useAppStore.getState().savings?.total_calls).toBe(9);
  });

  it('stores the question with the reply slot, and the end of a completed stream, in one write each', async () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const documentWrites = () => setItem.mock.calls.filter(([key]) => key === 'Kavelund-conversations');
    const id = useAppStore.getState().createConversation('m');
    setItem.mockClear();
    const feed = server.stream('POST', '/v1/chat/completions');
    const running = sendMessage('question', false);
    const f = await feed;
    expect(documentWrites()).toHaveLength(1);
    expect(readConversation(id)?.messages.map((m) => [m.role, m.content])).toEqual([
      ['user', 'question'],
      ['assistant', ''],
    ]);
    // The streamed text is stored in a task of its own, with the newest text by then.
    f.push(chunk('ans'));
    f.push(chunk('wer') + data({ usage: { prompt_tokens: 1, completion_tokens: 1, total_tokens: 2 } }));
    await vi.waitFor(() => expect(documentWrites()).toHaveLength(2));
    expect(readConversation(id)?.messages[1]?.content).toBe('answer');
    f.end();
    await running;
    // The text, the usage and the telemetry arrive together in the last write.
    expect(documentWrites()).toHaveLength(3);
    const last = JSON.parse(String(documentWrites()[2]?.[1])) as { conversations: Record<string, { messages: ChatMessage[] }> };
    expect(last.conversations[id]?.messages[1]).toMatchObject({ content: 'answer', usage: { total_tokens: 2 }, telemetry: { engine: 'ollama' } });
  });

  it('sends the whole conversation ending with the empty placeholder, and keys only when stored', async () => {
    const feed = server.stream('POST', '/v1/chat/completions');
    const first = sendMessage('one', false);
    (await feed).end();
    await first;
    const second = server.stream('POST', '/v1/chat/completions');
    window.localStorage.setItem('Kavelund-gemini-key', 'g-key');
    window.localStorage.setItem('Kavelund-settings', JSON.stringify({ apiKey: 'secret' }));
    const run = sendMessage('two', false);
    (await second).end();
    await run;

    const [a, b] = server.requests.filter((r) => r.url.endsWith('/v1/chat/completions'));
    expect(a?.headers.has('X-API-Keys')).toBe(false);
    expect(a?.headers.has('Authorization')).toBe(false);
    expect(b?.headers.get('X-API-Keys')).toBe('{"google":"g-key"}');
    expect(b?.headers.get('Authorization')).toBe('Bearer secret');
    expect(JSON.parse(b?.body ?? '')).toEqual({
      model: 'llama3.2:1b',
      messages: [
        { role: 'user', content: 'one' },
        { role: 'assistant', content: 'No response was generated. Please try again.' },
        { role: 'user', content: 'two' },
        { role: 'assistant', content: '' },
      ],
      stream: true,
      temperature: 0.7,
      max_tokens: 4096,
    });
  });

  it('reports a failed request in the reply', async () => {
    server.on('POST', '/v1/chat/completions', () => new Response('boom', { status: 500 }));
    await sendMessage('hi', false);
    expect(messages()[1]?.content).toBe('Error: Chat request failed: 500 - boom');
    expect(logs()).toContain('Stream error: Chat request failed: 500 - boom');
    expect(useAppStore.getState().streamState.isStreaming).toBe(false);
  });

  it('stops: before text the reply says so, the stream state is idle at once', async () => {
    const feed = server.stream('POST', '/v1/chat/completions');
    const running = sendMessage('hi', false);
    await feed;
    stopCurrentSend();
    expect(useAppStore.getState().streamState.isStreaming).toBe(false);
    await running;
    expect(messages()[1]?.content).toBe('(Generation stopped)');
    expect(server.requests[0]?.signal?.aborted).toBe(true);
  });

  // Writes are spaced out while text streams: the pieces after the last one
  // must still reach storage however the stream ends.
  it.each([
    ['the stream ends', (f: { end(): void }) => f.end(), 'one two three'],
    ['Stop', () => stopCurrentSend(), 'one two three'],
    ['the stream breaks', (f: { fail(e: Error): void }) => f.fail(new TypeError('network down')), 'one two three'],
  ])('stores the last piece when %s', async (_, finish, stored) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const feed = server.stream('POST', '/v1/chat/completions');
    const running = sendMessage('hi', false);
    const f = await feed;
    // The clock stands still while the pieces arrive, so only the first is
    // stored before the end however slowly the machine runs the test.
    const clock = vi.spyOn(Date, 'now').mockReturnValue(Date.now());
    for (const piece of ['one ', 'two ', 'three']) {
      f.push(chunk(piece));
      await settle();
    }
    clock.mockRestore();
    const replyId = messages()[1]?.id ?? '';
    expect(readConversation(useAppStore.getState().activeId ?? '')?.messages[1]?.content).toBe('one ');
    finish(f as never);
    await running;
    expect(readConversation(useAppStore.getState().activeId ?? '')?.messages[1]?.content).toBe(stored);
    expect(messages()[1]?.content).toBe(stored);
    expect(liveText(replyId)).toBeUndefined();
  });

  it('keeps a reply storage refused on screen', async () => {
    const feed = server.stream('POST', '/v1/chat/completions');
    const running = sendMessage('hi', false);
    const f = await feed;
    const replyId = messages()[1]?.id ?? '';
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    f.push(chunk('kept '));
    f.push(chunk('text'));
    f.end();
    await running;
    expect(liveText(replyId)).toBe('kept text');
  });

  it("ends idle even when storage refuses the reply's writes", async () => {
    const feed = server.stream('POST', '/v1/chat/completions');
    const running = sendMessage('hi', false);
    const f = await feed;
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    f.push(chunk('text'));
    f.end();
    await running;
    expect(useAppStore.getState().streamState.isStreaming).toBe(false);
    expect(currentSend()).toBeNull();
    expect(logs().at(-1)).toBe('Response: 4 chars');
  });

  it('refuses blank text, a second send while streaming, and no model', async () => {
    expect(sendMessage('   ', false)).toBeNull();
    resetStore('');
    expect(sendMessage('hi', false)).toBeNull();
    expect(messages()).toHaveLength(0);
    resetStore();
    const feed = server.stream('POST', '/v1/chat/completions');
    const running = sendMessage('hi', false);
    await feed;
    expect(sendMessage('again', false)).toBeNull();
    stopCurrentSend();
    await running;
  });
});

describe('deep research mode', () => {
  it('builds the trace, keeps the first source per ref and raises the savings', async () => {
    useAppStore.setState({ deepResearch: true });
    const feed = server.stream('POST', '/api/research');
    const running = sendMessage('cats', false);
    const f = await feed;
    expect(messages()[1]?.isResearch).toBe(true);
    f.push(data({ type: 'search_call', arguments: { query: 'cats', time_range: { start: '2025-01-01' } } }));
    f.push(data({ type: 'search_call', arguments: { query: 'dogs' } }));
    f.push(
      data({
        type: 'search_result',
        num_hits: 4,
        top_titles: ['A'],
        sources: [
          { ref: 2, title: 'two', url: 'https://x/2' },
          { ref: '1', title: 'bad' },
        ],
      }),
    );
    f.push(data({ type: 'system_metrics', power_w: 42.37, energy_j: 100, duration_s: 2 }));
    f.push(
      data({
        type: 'search_result',
        num_hits: 1,
        top_titles: [],
        sources: [
          { ref: 1, title: 'one', url: 'https://x/1' },
          { ref: 2, title: 'dup' },
        ],
      }),
    );
    f.push(data({ type: 'synthesis', text: 'Cats [1]' }));
    f.push(data({ type: 'error', message: 'quota' }));
    f.push(data({ type: 'synthesis', text: ' more' }));
    await settle();
    expect(useAppStore.getState().liveEnergy?.power_w).toBe(42.37);
    f.push(data({ type: 'done', usage: { prompt_tokens: 5, completion_tokens: 7 } }));
    await running;

    const reply = messages()[1];
    expect(reply?.content).toBe('Cats [1]\n\n**Research stopped:** quota more');
    expect(reply?.researchTraces?.map((t) => [t.query, t.status, t.numHits])).toEqual([
      ['cats', 'complete', 1],
      ['dogs', 'complete', 4],
    ]);
    expect(reply?.researchSources?.map((s) => [s.ref, s.title])).toEqual([
      [1, 'one'],
      [2, 'two'],
    ]);
    expect(reply?.usage).toEqual({ prompt_tokens: 5, completion_tokens: 7, total_tokens: 12 });
    expect(reply?.telemetry?.engine).toBe('ollama');
    expect(reply?.telemetry?.tokens_per_sec).toBeGreaterThan(0);
    expect(reply?.telemetry?.complexity_tier).toBeUndefined();
    expect(useAppStore.getState().savings).toMatchObject({ total_calls: 1, total_tokens: 12 });
    expect(logs()).toContain('Deep Research error: quota');
    expect(server.requests.some((r) => r.url.endsWith('/v1/savings'))).toBe(false);
  });

  it('asks the research endpoint beside /v1 and offers the digest on the full base', async () => {
    window.localStorage.setItem('Kavelund-settings', JSON.stringify({ apiUrl: 'http://h:1/v1/' }));
    server.on('GET', '/v1/api/digest', () => jsonResponse({ audio_available: true }));
    useAppStore.setState({ deepResearch: true });
    const feed = server.stream('POST', '/api/research');
    const running = sendMessage('q', false);
    (await feed).push(data({ type: 'done' }));
    await running;
    expect(server.requests[0]?.url).toBe('http://h:1/api/research');
    expect(messages()[1]?.audio).toEqual({ url: 'http://h:1/v1/api/digest/audio' });
    expect(messages()[1]?.usage).toBeUndefined();
  });
});

describe('coordinator mode', () => {
  it('adds one message per agent and the analysis', async () => {
    resetStore('');
    const feed = server.stream('POST', '/v1/agents/coordinate');
    const running = sendMessage('plan it', true);
    const f = await feed;
    expect(useAppStore.getState().conversations[0]?.model).toBe('Orvik');
    f.push(data({ type: 'status', message: '' }) + '\n');
    f.push(data({ type: 'agent_start', agent: 'coder' }) + '\n');
    f.push(data({ type: 'agent_chunk', agent: 'coder', chunk: 'Hello' }) + '\n');
    f.push(data({ type: 'agent_chunk', agent: 'coder', chunk: 'world\r' }) + '\n');
    f.push(data({ type: 'agent_start', agent: 'web' }) + '\n');
    f.push(data({ type: 'agent_error', agent: 'web' }) + '\n');
    f.push(data({ type: 'agent_done', agent: 'ghost', preview: 'never started' }) + '\n');
    f.push(data({ type: 'agent_done', agent: 'coder' }) + '\n');
    f.push(
      data({
        type: 'done',
        result: { result: { quor_response: 'All done', agents_used: ['coder'], elapsed_ms: 900 } },
      }) + '\n',
    );
    f.end();
    await running;

    expect(messages().map((m) => m.content)).toEqual([
      'plan it',
      'Coordinator analysis complete',
      '✓ Coder Agent\n\nHello world',
      '❌ Web Agent\n\nEncountered an error while processing your request.',
      '## 🎯 Analysis Results\n\nAll done',
    ]);
    expect(messages()[1]?.isResearch).toBe(false);
    expect(messages()[4]?.telemetry).toMatchObject({
      engine: 'quor-coordinator',
      model_id: 'Orvik (coder)',
      total_ms: 900,
    });
    expect(logs()).toContain('Orvik coordinated: coder in 900ms');
  });

  it('reports a failed coordinator answer', async () => {
    server.on('POST', '/v1/agents/coordinate', () => jsonResponse({ error: 'busy' }, 503));
    await sendMessage('x', true);
    expect(messages()[1]?.content).toBe('Error coordinating with Quor: busy');
    expect(logs()).toContain('Quor error: busy');
  });

  it("runs on after Stop without touching a newer send's stream state", async () => {
    const coordinator = server.stream('POST', '/v1/agents/coordinate');
    const older = sendMessage('first', true);
    const c = await coordinator;
    stopCurrentSend();
    const chat = server.stream('POST', '/v1/chat/completions');
    const newer = sendMessage('second', false);
    const f = await chat;
    f.push(chunk('Hi'));
    await settle();
    const newerSend = currentSend();
    c.push(data({ type: 'status', message: 'late phase' }) + '\n');
    c.push(data({ type: 'agent_start', agent: 'late' }) + '\n');
    c.push(data({ type: 'done', quor_response: 'Processing complete.' }) + '\n');
    c.end();
    await older;
    expect(currentSend()).toBe(newerSend);
    expect(useAppStore.getState().streamState).toMatchObject({ isStreaming: true, content: 'Hi', phase: '' });
    f.push(chunk(' there'));
    f.end();
    await newer;
    // The agent message came after the newer reply; the reply still got its own text.
    expect(messages().map((m) => m.content)).toEqual([
      'first',
      'Coordination complete',
      'second',
      'Hi there',
      '🤔 Late agent is thinking...',
    ]);
    expect(useAppStore.getState().streamState.isStreaming).toBe(false);
  });
});

describe('writes follow their own conversation', () => {
  it('keeps streaming into the conversation it started in', async () => {
    const feed = server.stream('POST', '/v1/chat/completions');
    const running = sendMessage('in A', false);
    const f = await feed;
    const a = useAppStore.getState().activeId as string;
    const b = useAppStore.getState().createConversation('llama3.2:1b');
    f.push(chunk('reply for A'));
    f.end();
    await running;
    expect(useAppStore.getState().activeId).toBe(b);
    expect(messages()).toEqual([]);
    useAppStore.getState().selectConversation(a);
    expect(messages().map((m) => m.content)).toEqual(['in A', 'reply for A']);
  });
});
