/// <reference types="node" />
// A real HTTP server on the loopback address that records every request and
// answers from a route table, for tests of the API client.
import { createServer, type IncomingHttpHeaders, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, beforeEach } from 'vitest';

export interface RecordedRequest {
  method: string;
  url: string;
  headers: IncomingHttpHeaders;
  body: string;
}

export interface Reply {
  status?: number;
  /** A JSON value (sent as JSON) or raw text. */
  json?: unknown;
  text?: string;
  /** Raw pieces written one after another, for streamed answers. */
  chunks?: string[];
  contentType?: string;
}

export type Route = (request: RecordedRequest) => Reply;

export interface RecordingServer {
  origin: string;
  requests: RecordedRequest[];
  /** Routes keyed "METHOD /path" (path without the query). */
  routes: Map<string, Route>;
  route(key: string, reply: Reply | Route): void;
  close(): Promise<void>;
}

export async function startRecordingServer(): Promise<RecordingServer> {
  const requests: RecordedRequest[] = [];
  const routes = new Map<string, Route>();
  const server: Server = createServer((req, res) => {
    const pieces: Buffer[] = [];
    req.on('data', (piece: Buffer) => pieces.push(piece));
    req.on('end', () => {
      const recorded: RecordedRequest = {
        method: req.method ?? '',
        url: req.url ?? '',
        headers: req.headers,
        body: Buffer.concat(pieces).toString('utf8'),
      };
      requests.push(recorded);
      const path = recorded.url.split('?')[0] ?? '';
      const route = routes.get(`${recorded.method} ${path}`);
      const reply: Reply = route ? route(recorded) : { status: 404, text: 'no route' };
      const type = reply.contentType ?? (reply.json !== undefined ? 'application/json' : 'text/plain');
      res.writeHead(reply.status ?? 200, { 'Content-Type': type });
      if (reply.chunks) {
        for (const chunk of reply.chunks) res.write(chunk);
        res.end();
      } else {
        res.end(reply.json !== undefined ? JSON.stringify(reply.json) : (reply.text ?? ''));
      }
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    requests,
    routes,
    route(key, reply) {
      routes.set(key, typeof reply === 'function' ? reply : () => reply);
    },
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/**
 * One recording server for the whole file: started before the first test,
 * closed after the last, and emptied of requests and routes before each test,
 * which also points the API client at it unless `storeApiUrl` is false.
 * Call it at the top of the file, before the file's own hooks, so those run
 * after it and can add routes and settings of their own.
 */
export function useRecordingServer({ storeApiUrl = true } = {}): RecordingServer {
  let started: RecordingServer | undefined;
  const server = (): RecordingServer => {
    if (!started) throw new Error('the recording server is started in beforeAll');
    return started;
  };
  beforeAll(async () => {
    started = await startRecordingServer();
  });
  afterAll(() => started?.close());
  beforeEach(() => {
    server().requests.length = 0;
    server().routes.clear();
    if (storeApiUrl) storeSettings({ apiUrl: server().origin });
  });
  return {
    get origin() {
      return server().origin;
    },
    get requests() {
      return server().requests;
    },
    get routes() {
      return server().routes;
    },
    route: (key, reply) => server().route(key, reply),
    close: () => server().close(),
  };
}

/** Points the API client at the server through the stored settings. */
export function storeSettings(settings: Record<string, unknown>): void {
  window.localStorage.setItem('Kavelund-settings', JSON.stringify(settings));
}

/**
 * jsdom's Blob and FormData are not readable by Node's fetch, which a real
 * browser would not notice. Multipart tests swap in Node's own classes.
 */
export async function useNodeMultipart(stubGlobal: (name: string, value: unknown) => void): Promise<void> {
  const { Blob: NodeBlob } = await import('node:buffer');
  const sample = await new Response(new URLSearchParams('a=1'), {
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
  }).formData();
  stubGlobal('Blob', NodeBlob);
  stubGlobal('FormData', sample.constructor);
}
