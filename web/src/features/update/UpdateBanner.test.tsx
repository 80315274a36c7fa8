import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { deliverChannelMessage } from '../../lib/bridge';
import { loadProcessPlugin, loadUpdaterPlugin } from '../../lib/plugins';
import { installFakeBridge, type CommandHandler } from '../../test/fake-bridge';
import { UpdateBanner } from './UpdateBanner';
import { UPDATE_CHECK_INTERVAL } from './check-for-update';

const UPDATE = { rid: 3, currentVersion: '1.0.1', version: '1.2.0', rawJson: {}, contentLength: 1000 };

/** A download the test drives: progress events through the channel, then success or failure. */
function heldDownload() {
  let channel = 0;
  let settle: { resolve: (value: unknown) => void; reject: (reason: unknown) => void } | undefined;
  const handler: CommandHandler = (args) => {
    channel = (args.onEvent as { __channel: number }).__channel;
    return new Promise((resolve, reject) => {
      settle = { resolve, reject };
    });
  };
  return {
    handler,
    send: (event: unknown) => act(() => deliverChannelMessage(channel, event)),
    finish: () => act(async () => settle?.resolve(null)),
    fail: (reason: unknown) => act(async () => settle?.reject(reason)),
  };
}

async function flush(ms = 0) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

function commandCount(bridge: ReturnType<typeof installFakeBridge>, name: string) {
  return bridge.calls.filter((call) => call.name === name).length;
}

beforeAll(async () => {
  // The bindings load as separate chunks; load them before time is faked.
  await Promise.all([loadUpdaterPlugin(), loadProcessPlugin()]);
});

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  delete window.__KAVELUND_BRIDGE__;
});

describe('UpdateBanner', { timeout: 20_000 }, () => {
  it('makes no check in a plain page or when the flag was set at start', async () => {
    const { container } = render(<UpdateBanner />);
    await flush(UPDATE_CHECK_INTERVAL);
    expect(container).toBeEmptyDOMElement();

    window.localStorage.setItem('orvik-auto-update-disabled', '1');
    const bridge = installFakeBridge({ 'plugin:updater|check': () => UPDATE });
    render(<UpdateBanner />);
    await flush(UPDATE_CHECK_INTERVAL);
    expect(bridge.calls).toEqual([]);
  });

  it('stays hidden and silent when the program has no updater', async () => {
    const logged = vi.spyOn(console, 'error');
    const warned = vi.spyOn(console, 'warn');
    const bridge = installFakeBridge();
    const { container } = render(<UpdateBanner />);
    await flush(UPDATE_CHECK_INTERVAL);
    expect(commandCount(bridge, 'plugin:updater|check')).toBe(2);
    expect(container).toBeEmptyDOMElement();
    expect(logged).not.toHaveBeenCalled();
    expect(warned).not.toHaveBeenCalled();
  });

  it('downloads with progress, installs, and reports a failed relaunch for 5 s', async () => {
    const download = heldDownload();
    const bridge = installFakeBridge({
      'plugin:updater|check': () => UPDATE,
      'plugin:updater|download_and_install': download.handler,
      'plugin:process|restart': () => {
        throw new Error('restart refused');
      },
    });
    render(<UpdateBanner />);
    await flush();
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Update available: v1.2.0');

    fireEvent.click(screen.getByRole('button', { name: 'Download' }));
    await flush();
    const shown: string[] = [];
    for (const chunkLength of [250, 250, 500, 100]) {
      download.send({ event: 'Progress', data: { chunkLength } });
      shown.push(screen.getByRole('progressbar').getAttribute('aria-valuenow') ?? '');
    }
    expect(shown).toEqual(['25', '50', '100', '100']);
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Downloading update... 100%');
    expect(bridge.calls.find((call) => call.name === 'plugin:updater|download_and_install')?.args.rid).toBe(3);

    await download.finish();
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Update installed.');
    fireEvent.click(screen.getByRole('button', { name: 'Relaunch now' }));
    await flush();
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Update error: Please restart the application manually');
    await flush(5000);
    expect(screen.queryByTestId('update-banner')).toBeNull();
  });

  it('shows a failed download for 5 s, and the next check offers the update again', async () => {
    const download = heldDownload();
    installFakeBridge({ 'plugin:updater|check': () => UPDATE, 'plugin:updater|download_and_install': download.handler });
    render(<UpdateBanner />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Download' }));
    await flush();
    await download.fail('Signature mismatch');
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Update error: Signature mismatch');
    await flush(5000);
    expect(screen.queryByTestId('update-banner')).toBeNull();
    await flush(UPDATE_CHECK_INTERVAL);
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Update available: v1.2.0');
  });

  it('starts no second download while one runs, even when a check offers the update again', async () => {
    const download = heldDownload();
    const bridge = installFakeBridge({
      'plugin:updater|check': () => UPDATE,
      'plugin:updater|download_and_install': download.handler,
    });
    render(<UpdateBanner />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Download' }));
    await flush(UPDATE_CHECK_INTERVAL);
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Update available: v1.2.0');
    fireEvent.click(screen.getByRole('button', { name: 'Download' }));
    await flush();
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Downloading update...');
    expect(commandCount(bridge, 'plugin:updater|download_and_install')).toBe(1);
    await download.finish();
    expect(screen.getByTestId('update-banner')).toHaveTextContent('Update installed.');
  });

  it('"Later" hides until the next check; "Disable auto-updates" stops the checks', async () => {
    const bridge = installFakeBridge({ 'plugin:updater|check': () => UPDATE });
    render(<UpdateBanner />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: 'Later' }));
    expect(screen.queryByTestId('update-banner')).toBeNull();
    await flush(UPDATE_CHECK_INTERVAL);
    fireEvent.click(screen.getByRole('button', { name: 'Disable auto-updates' }));
    expect(screen.queryByTestId('update-banner')).toBeNull();
    expect(window.localStorage.getItem('orvik-auto-update-disabled')).toBe('1');
    const checks = commandCount(bridge, 'plugin:updater|check');
    await flush(2 * UPDATE_CHECK_INTERVAL);
    expect(commandCount(bridge, 'plugin:updater|check')).toBe(checks);
  });
});
