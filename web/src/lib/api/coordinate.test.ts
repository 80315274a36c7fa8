import { describe, expect, it, vi } from 'vitest';
import { coordinateAgents } from './coordinate';
import { useRecordingServer, storeSettings } from '../../test/recording-server';

const server = useRecordingServer();

describe('coordinateAgents', () => {
  it('posts the request, hands over every event and answers the last done', async () => {
    server.route('POST /v1/agents/coordinate', {
      contentType: 'text/event-stream',
      chunks: [
        'data: {"type":"status","message":"go"}\n\ndata: {"type":"done","message":"first"}\n',
        '\ndata:data: {"type":"done","message":"last"}\n\n',
      ],
    });
    const seen: unknown[] = [];
    const done = await coordinateAgents('hi', undefined, (event) => seen.push(event.type));
    expect(done).toEqual({ type: 'done', message: 'last' });
    expect(seen).toEqual(['status', 'done', 'done']);
    expect(JSON.parse(server.requests[0]?.body ?? '')).toEqual({ request: 'hi', context: '' });
    expect(server.requests[0]?.headers['content-type']).toBe('application/json');
  });

  it('a handler that throws loses only that event', async () => {
    server.route('POST /v1/agents/coordinate', {
      chunks: ['data: {"type":"agent_start"}\n\ndata: {"type":"done","n":1}\n\n'],
    });
    const handler = vi.fn((event: { type?: string }) => {
      if (event.type === 'agent_start') throw new Error('handler bug');
    });
    expect(await coordinateAgents('q', 'ctx', handler)).toEqual({ type: 'done', n: 1 });
    expect(handler).toHaveBeenCalledTimes(2);
  });

  it('answers null when no done event came', async () => {
    server.route('POST /v1/agents/coordinate', { chunks: ['data: {"type":"status"}\n\n'] });
    expect(await coordinateAgents('q')).toBeNull();
  });

  const failures = [
    {
      name: 'a JSON error body gives its error member',
      reply: { status: 500, json: { error: 'No agents' } },
      failure: { status: 500, message: 'No agents', response: { data: { error: 'No agents' } } },
    },
    {
      name: 'a JSON body without error gives the fixed text and status',
      reply: { status: 502, json: { other: 1 } },
      failure: { status: 502, message: 'Failed to coordinate agents: 502', response: { data: { other: 1 } } },
    },
    {
      name: 'a body that is not JSON gives HTTP and the status',
      reply: { status: 504, text: 'Gateway' },
      failure: { status: 504, message: 'Failed to coordinate agents: HTTP 504', response: { data: {} } },
    },
  ];
  for (const { name, reply, failure } of failures) {
    it(name, async () => {
      server.route('POST /v1/agents/coordinate', reply);
      await expect(coordinateAgents('q')).rejects.toEqual(failure);
    });
  }

  it('a network failure is wrapped with its message', async () => {
    storeSettings({ apiUrl: 'http://127.0.0.1:9' });
    await expect(coordinateAgents('q')).rejects.toEqual({
      response: { data: { error: expect.stringMatching(/fetch failed/) } },
    });
  });
});
