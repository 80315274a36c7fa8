import { afterEach, describe, expect, it } from 'vitest';
import { hasBridge, invokeCommand, pluginCommandName } from './bridge';
import { installFakeBridge } from '../test/fake-bridge';

afterEach(() => {
  delete window.__KAVELUND_BRIDGE__;
});

describe('bridge gateway', () => {
  it('notices the bridge appearing and disappearing between calls', () => {
    expect(hasBridge()).toBe(false);
    const bridge = installFakeBridge();
    expect(hasBridge()).toBe(true);
    bridge.remove();
    expect(hasBridge()).toBe(false);
  });

  it('passes the name and arguments through and returns the answer', async () => {
    const bridge = installFakeBridge({ get_api_base: () => 'http://127.0.0.1:8000' });
    await expect(invokeCommand('get_api_base')).resolves.toBe('http://127.0.0.1:8000');
    expect(bridge.calls).toEqual([{ name: 'get_api_base', args: {} }]);
  });

  it('rejects with the program error text', async () => {
    installFakeBridge();
    await expect(invokeCommand('fetch_energy', { apiUrl: '' })).rejects.toBe('Command fetch_energy not found');
  });

  it('rejects instead of throwing when a bridge throws synchronously', async () => {
    window.__KAVELUND_BRIDGE__ = {
      invoke() {
        throw new Error('broken');
      },
    };
    await expect(invokeCommand('check_health')).rejects.toThrow('broken');
  });

  it('rejects outside the desktop window', async () => {
    await expect(invokeCommand('check_health')).rejects.toThrow('needs the desktop window');
  });

  it('names plug-in commands', () => {
    expect(pluginCommandName('shell', 'open')).toBe('plugin:shell|open');
  });
});
