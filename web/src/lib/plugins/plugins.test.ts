import { afterEach, describe, expect, it } from 'vitest';
import { loadDialogPlugin, loadProcessPlugin, loadUpdaterPlugin, openWithShell } from './index';
import { deliverChannelMessage } from '../bridge';
import { installFakeBridge } from '../../test/fake-bridge';

afterEach(() => {
  delete window.__KAVELUND_BRIDGE__;
});

describe('plug-in bindings', () => {
  it('send the commands and arguments the program expects', async () => {
    const bridge = installFakeBridge({
      'plugin:shell|open': () => null,
      'plugin:dialog|open': () => '/home/me/notes',
      'plugin:process|restart': () => null,
      'plugin:updater|check': () => null,
    });
    await openWithShell('https://example.com/a b');
    const picked = await (await loadDialogPlugin()).open({ directory: true, multiple: false, title: 'Select folder to index' });
    await (await loadProcessPlugin()).relaunch();
    expect(await (await loadUpdaterPlugin()).check()).toBeNull();
    expect(picked).toBe('/home/me/notes');
    expect(bridge.calls).toEqual([
      { name: 'plugin:shell|open', args: { path: 'https://example.com/a b' } },
      { name: 'plugin:dialog|open', args: { options: { directory: true, multiple: false, title: 'Select folder to index' } } },
      { name: 'plugin:process|restart', args: {} },
      { name: 'plugin:updater|check', args: {} },
    ]);
  });

  it('pass the program refusal on', async () => {
    installFakeBridge();
    await expect((await loadUpdaterPlugin()).check()).rejects.toBe('Command plugin:updater|check not found');
  });

  it('deliver download progress through a channel that closes afterwards', async () => {
    const events: unknown[] = [];
    let channelId = 0;
    installFakeBridge({
      'plugin:updater|check': () => ({ rid: 7, currentVersion: '1.0.1', version: '1.1.0', rawJson: {} }),
      'plugin:updater|download_and_install': (args) => {
        channelId = (args.onEvent as { __channel: number }).__channel;
        deliverChannelMessage(channelId, { event: 'Progress', data: { chunkLength: 10 } });
        return null;
      },
    });
    const update = await (await loadUpdaterPlugin()).check();
    await update?.downloadAndInstall((event) => events.push(event));
    deliverChannelMessage(channelId, { event: 'Finished' });
    expect(events).toEqual([{ event: 'Progress', data: { chunkLength: 10 } }]);
  });
});
