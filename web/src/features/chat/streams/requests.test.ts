import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getCloudApiKeys, streamChat, streamResearch } from './chat-requests';
import { checkDigestAudio } from './digest';
import { analysisText } from '../voice/screenshot';
import { readSyncHint } from '../input/use-sync-status';
import { installFakeServer, jsonResponse } from '../shared/test-support/fake-server';

let server: ReturnType<typeof installFakeServer>;

beforeEach(() => {
  server = installFakeServer();
});

afterEach(() => {
  vi.unstubAllGlobals();
});

async function drain<T>(stream: AsyncGenerator<T>): Promise<T[]> {
  const out: T[] = [];
  for await (const item of stream) out.push(item);
  return out;
}

const body = { model: 'm', messages: [], stream: true as const, temperature: 0.7, max_tokens: 10 };

describe('chat and research requests', () => {
  it('fails with the status and body text', async () => {
    server.on('POST', '/v1/chat/completions', () => new Response('model missing', { status: 404 }));
    await expect(drain(streamChat(body, new AbortController().signal))).rejects.toThrow(
      'Chat request failed: 404 - model missing',
    );
    server.on('POST', '/api/research', () => new Response('no', { status: 502 }));
    await expect(drain(streamResearch('q', new AbortController().signal))).rejects.toThrow(
      'Research request failed: 502',
    );
  });

  it('fails on an answer without a body', async () => {
    server.on('POST', '/v1/chat/completions', () => new Response(null, { status: 200 }));
    await expect(drain(streamChat(body, new AbortController().signal))).rejects.toThrow('Response has no body');
  });

  it('names events and ends at [DONE]', async () => {
    server.on(
      'POST',
      '/v1/chat/completions',
      () => new Response('event: inference_start\ndata: {}\n\ndata: {"a":1}\ndata: [DONE]\ndata: {"late":1}\n'),
    );
    expect(await drain(streamChat(body, new AbortController().signal))).toEqual([
      { event: 'inference_start', data: '{}' },
      { data: '{"a":1}' },
    ]);
  });

  it('sends research without cloud keys', async () => {
    window.localStorage.setItem('Kavelund-openai-key', 'k');
    server.on('POST', '/api/research', () => new Response('data: {"type":"done"}\n'));
    expect(await drain(streamResearch('q', new AbortController().signal))).toEqual([{ type: 'done' }]);
    expect(server.requests[0]?.headers.has('X-API-Keys')).toBe(false);
    expect(server.requests[0]?.headers.get('Content-Type')).toBe('application/json');
  });
});

describe('getCloudApiKeys', () => {
  it('reads the four keys and skips empty ones', () => {
    window.localStorage.setItem('Kavelund-anthropic-key', 'a');
    window.localStorage.setItem('Kavelund-gemini-key', '');
    window.localStorage.setItem('Kavelund-openrouter-key', 'o');
    expect(getCloudApiKeys()).toEqual({ anthropic: 'a', openrouter: 'o' });
  });

  it('keeps what it read when storage fails', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let calls = 0;
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      calls++;
      if (calls === 2) throw new Error('denied');
      return 'first';
    });
    expect(getCloudApiKeys()).toEqual({ openai: 'first' });
    expect(error).toHaveBeenCalledWith(
      '[getCloudApiKeys] Error reading API keys from localStorage:',
      expect.any(Error),
    );
  });
});

describe('digest check', () => {
  it.each([
    [() => jsonResponse({ audio_available: true }), { url: '/api/digest/audio' }],
    [() => jsonResponse({ audio_available: false }), undefined],
    [() => new Response('', { status: 500 }), undefined],
    [() => new Response('not json'), undefined],
  ])('answers %#', async (answer, expected) => {
    server.on('GET', '/api/digest', answer);
    expect(await checkDigestAudio()).toEqual(expected);
  });
});

describe('screenshot analysis text', () => {
  it('lists numbered suggestions after the analysis', () => {
    expect(analysisText({ analysis: 'Looks fine', suggestions: ['A', 'B'] })).toBe(
      'Screenshot Analysis:\nLooks fine\n\nSuggestions:\n1. A\n2. B',
    );
    expect(analysisText({ suggestions: [] })).toBe('Screenshot Analysis:\n');
  });
});

describe('sync hint', () => {
  it('sums the synced items of connected sources; a failed status counts as absent', async () => {
    server.on('GET', '/v1/connectors', () =>
      jsonResponse({
        connectors: [
          { connector_id: 'gmail', display_name: 'Gmail', connected: true },
          { connector_id: 'slack', display_name: 'Slack', connected: true },
          { connector_id: 'drive', display_name: 'Drive', connected: false },
        ],
      }),
    );
    server.on('GET', '/v1/connectors/gmail/sync', () => jsonResponse({ state: 'syncing', items_synced: 1200 }));
    server.on('GET', '/v1/connectors/slack/sync', () => new Response('', { status: 500 }));
    expect(await readSyncHint()).toEqual({ syncing: true, itemsSynced: 1200 });
    expect(server.requests.some((r) => r.url.includes('/drive/'))).toBe(false);
  });

  it('is idle without connected sources', async () => {
    server.on('GET', '/v1/connectors', () => jsonResponse({ connectors: [] }));
    expect(await readSyncHint()).toEqual({ syncing: false, itemsSynced: 0 });
  });
});
