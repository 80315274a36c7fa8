// The connectors client against odd answers of a real loopback server: a list
// with malformed entries, success answers that are not JSON.
import { describe, expect, it } from 'vitest';
import { connectConnector, listConnectors, startSync } from './connectors';
import { useRecordingServer } from '../test/recording-server';

const server = useRecordingServer();

const slack = { connector_id: 'slack', display_name: 'Slack', connected: true, chunks: 3 };

describe('a connector list with malformed parts', () => {
  it.each([
    ['a null entry is skipped', { connectors: [null, slack] }, [slack]],
    ['entries that are no objects are skipped', { connectors: ['slack', 7, [slack], slack] }, [slack]],
    ['an entry without an id is skipped', { connectors: [{ display_name: 'Nameless' }, { connector_id: '' }, slack] }, [slack]],
    ['an entry without a name is kept', { connectors: [{ connector_id: 'notion' }] }, [{ connector_id: 'notion' }]],
    ['`connectors` that is an object counts as none', { connectors: { slack } }, []],
    ['`connectors` that is a text counts as none', { connectors: 'slack' }, []],
    ['a body of null counts as none', null, []],
  ])('%s', async (_name, body, expected) => {
    server.route('GET /v1/connectors', { json: body });
    expect(await listConnectors()).toEqual(expected);
  });
});

describe('a success answer that is not JSON', () => {
  it('fails a connect with a plain text, not the parser\'s', async () => {
    server.route('POST /v1/connectors/notion/connect', { text: 'OK' });
    await expect(connectConnector('notion', { token: 't' })).rejects.toThrow(
      "Failed to connect notion: the server's answer could not be read (HTTP 200)",
    );
  });

  it('still starts a sync, whose answer is not read', async () => {
    server.route('POST /v1/connectors/notion/sync', { text: 'OK' });
    await expect(startSync('notion')).resolves.toBeNull();
  });
});
