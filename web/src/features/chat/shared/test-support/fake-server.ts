// A scripted fetch for the chat's unit tests: answers by method and path,
// with bodies that the test feeds piece by piece and that fail with an
// AbortError when the request's signal aborts, as a real fetch does.
import { vi } from 'vitest';

export interface Feed {
  push(text: string): void;
  end(): void;
  /** The body breaks off with this error. */
  fail(error: Error): void;
}

export interface FakeRequest {
  method: string;
  url: string;
  headers: Headers;
  body: string;
  signal?: AbortSignal | null;
}

type Answer = (request: FakeRequest) => Response | Promise<Response>;

export function streamedResponse(status = 200): {
  response: Response;
  feed: Feed;
  attach(signal?: AbortSignal | null): void;
} {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  let closed = false;
  const encoder = new TextEncoder();
  const body = new ReadableStream<Uint8Array>({
    start(c) {
      controller = c;
    },
  });
  return {
    response: new Response(body, { status, headers: { 'Content-Type': 'text/event-stream' } }),
    feed: {
      push(text) {
        if (!closed) controller.enqueue(encoder.encode(text));
      },
      end() {
        if (!closed) controller.close();
        closed = true;
      },
      fail(error) {
        if (!closed) controller.error(error);
        closed = true;
      },
    },
    attach(signal) {
      signal?.addEventListener('abort', () => {
        if (closed) return;
        closed = true;
        controller.error(new DOMException('The operation was aborted.', 'AbortError'));
      });
    },
  };
}

export function jsonResponse(value: unknown, status = 200): Response {
  return new Response(JSON.stringify(value), { status, headers: { 'Content-Type': 'application/json' } });
}

export function installFakeServer() {
  const routes = new Map<string, Answer>();
  const requests: FakeRequest[] = [];
  const fetchMock = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    const method = (init.method ?? 'GET').toUpperCase();
    const request: FakeRequest = {
      method,
      url,
      headers: new Headers(init.headers),
      body: typeof init.body === 'string' ? init.body : '',
      signal: init.signal,
    };
    requests.push(request);
    const path = url.replace(/^https?:\/\/[^/]+/, '');
    const answer = routes.get(`${method} ${path}`);
    if (!answer) return new Response('not found', { status: 404 });
    return answer(request);
  });
  vi.stubGlobal('fetch', fetchMock);
  return {
    requests,
    on(method: string, path: string, answer: Answer) {
      routes.set(`${method} ${path}`, answer);
    },
    /** A route whose body the test feeds; resolves the feed once the request came in. */
    stream(method: string, path: string, status = 200): Promise<Feed> {
      return new Promise((resolve) => {
        routes.set(`${method} ${path}`, (request) => {
          const streamed = streamedResponse(status);
          streamed.attach(request.signal);
          resolve(streamed.feed);
          return streamed.response;
        });
      });
    },
  };
}

/** Lets pending promise callbacks and stream reads run. */
export async function settle(rounds = 10): Promise<void> {
  for (let i = 0; i < rounds; i++) await new Promise((resolve) => setTimeout(resolve, 0));
}
