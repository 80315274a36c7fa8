import { File as NodeFile } from 'node:buffer';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useRecordingServer, useNodeMultipart } from '../../../test/recording-server';
import { ingestFiles, ingestText } from './upload';

const server = useRecordingServer();
beforeEach(async () => {
  await useNodeMultipart(vi.stubGlobal);
  server.route('POST /v1/connectors/upload/ingest', { json: { chunks_added: 1 } });
  server.route('POST /v1/connectors/upload/ingest/files', { json: { chunks_added: 2 } });
});
afterEach(() => vi.unstubAllGlobals());

/** The parts of the one multipart request received, in order. */
async function partsSent(): Promise<Array<[string, string]>> {
  const request = server.requests[0]!;
  const form = await new Response(request.body, { headers: { 'Content-Type': String(request.headers['content-type']) } }).formData();
  return [...form.entries()].map(([name, value]) => [name, typeof value === 'string' ? value : value.name]);
}

describe('the title of added text and files', () => {
  it.each([
    ['  Meeting notes \n', 'Meeting notes'],
    ['\tQ3 plan', 'Q3 plan'],
    ['   ', ''],
    ['', ''],
  ])('pasted text with the title %j is sent titled %j, its text as typed', async (title, sent) => {
    expect(await ingestText(title, '  body  ')).toBe('Added 1 chunk to knowledge base');
    expect(JSON.parse(server.requests[0]!.body)).toEqual({ title: sent, content: '  body  ' });
  });

  it.each([
    [' Trip ', [['files', 'a.txt'], ['files', 'b.md'], ['title', 'Trip']]],
    ['  ', [['files', 'a.txt'], ['files', 'b.md']]],
  ])('files with the title %j send the parts %j', async (title, parts) => {
    const files = [new NodeFile(['a'], 'a.txt'), new NodeFile(['b'], 'b.md')] as unknown as File[];
    expect(await ingestFiles(files, title)).toBe('Added 2 chunks from 2 files');
    expect(await partsSent()).toEqual(parts);
  });
});
