import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useRecordingServer } from '../../test/recording-server';
import { installFakeBridge } from '../../test/fake-bridge';
import { useAppStore } from '../../store';
import { DataSourcesPage } from './DataSourcesPage';

// Real requests to a loopback server: a busy machine needs more than the defaults.
vi.setConfig({ testTimeout: 20_000 });
const waitLong = { timeout: 8_000 };

const server = useRecordingServer();
beforeEach(() => {
  useAppStore.getState().setCachedConnectors([]);
  server.route('GET /v1/connectors', { json: { connectors: [] } });
  server.route('GET /v1/managed-agents/a1/channels', { json: { bindings: [] } });
});
afterEach(cleanup);

const switchTab = (detail: unknown) => window.dispatchEvent(new CustomEvent('switch-tab', { detail }));
const posts = () => server.requests.filter((r) => r.method === 'POST' && r.url === '/v1/managed-agents');

describe('tab requests', () => {
  it('a request sent before the page mounted selects its tab', async () => {
    server.route('GET /v1/managed-agents', { json: { agents: [] } });
    server.route('POST /v1/managed-agents', { json: { id: 'a1', status: 'active' } });
    switchTab('memory');
    render(<DataSourcesPage />);
    expect(screen.getByRole('tab', { name: 'Memory' })).toHaveAttribute('aria-selected', 'true');
    act(() => switchTab('nonsense'));
    expect(screen.getByRole('tab', { name: 'Memory' })).toHaveAttribute('aria-selected', 'true');
    act(() => switchTab('sources'));
    expect(screen.getByRole('tab', { name: 'Data Sources' })).toHaveAttribute('aria-selected', 'true');
  });
});

describe('the assistant agent', () => {
  it('creates exactly one agent on a server without agents, however often the tab is switched', async () => {
    server.route('GET /v1/managed-agents', { json: { agents: [] } });
    server.route('POST /v1/managed-agents', () => ({ json: { id: 'a1', status: 'active', name: 'My Assistant' } }));
    render(<DataSourcesPage />);
    act(() => switchTab('messaging'));
    act(() => switchTab('memory'));
    act(() => switchTab('messaging'));
    await screen.findByText('iMessage + SMS (SendBlue)', {}, waitLong);
    expect(posts()).toHaveLength(1);
    expect(JSON.parse(posts()[0]?.body ?? '')).toEqual({ name: 'My Assistant', template_id: 'personal_deep_research' });
  });

  it('creates nothing when the agent list could not be read, and says so', async () => {
    server.route('GET /v1/managed-agents', { status: 500, text: 'down' });
    render(<DataSourcesPage />);
    act(() => switchTab('messaging'));
    await screen.findByText(/Could not set up your assistant/, {}, waitLong);
    expect(posts()).toHaveLength(0);
  });

  it('does not repeat a failed creation on its own', async () => {
    server.route('GET /v1/managed-agents', { json: { agents: [] } });
    server.route('POST /v1/managed-agents', { status: 500, text: 'down' });
    const sent = vi.spyOn(globalThis, 'fetch');
    render(<DataSourcesPage />);
    act(() => switchTab('messaging'));
    await screen.findByText(/Could not set up your assistant/, {}, waitLong);
    // A repeat on its own would be sent from the effects of the render that showed the
    // failure, and those have run once the page has drawn anything after it.
    act(() => switchTab('memory'));
    await screen.findByRole('tab', { name: 'Memory', selected: true });
    const creations = sent.mock.calls.filter(([, init]) => init?.method === 'POST');
    expect(creations.map(([url]) => String(url))).toEqual([`${server.origin}/v1/managed-agents`]);
    expect(posts()).toHaveLength(1);
  });
});

describe('memory tab', () => {
  it('says storing is not available instead of reporting a success', async () => {
    server.route('GET /v1/managed-agents', { json: { agents: [] } });
    render(<DataSourcesPage />);
    act(() => switchTab('memory'));
    const area = screen.getByPlaceholderText('Paste or type content here...');
    fireEvent.change(area, { target: { value: 'remember this' } });
    fireEvent.click(screen.getByRole('button', { name: 'Store' }));
    expect(await screen.findByRole('alert', {}, waitLong)).toHaveTextContent('not available');
    expect(screen.queryByText('Stored successfully')).toBeNull();
  });

  it("fills the folder from the desktop's folder chooser; Browse is absent in a plain page", async () => {
    server.route('GET /v1/managed-agents', { json: { agents: [] } });
    const plain = render(<DataSourcesPage />);
    act(() => switchTab('memory'));
    expect(screen.queryByRole('button', { name: 'Browse' })).toBeNull();
    plain.unmount();

    const bridge = installFakeBridge({ 'plugin:dialog|open': () => '/home/me/notes' });
    try {
      render(<DataSourcesPage />);
      act(() => switchTab('memory'));
      fireEvent.click(screen.getByRole('button', { name: 'Browse' }));
      await screen.findByDisplayValue('/home/me/notes', {}, waitLong);
      expect(bridge.calls.filter((c) => c.name === 'plugin:dialog|open')).toEqual([
        { name: 'plugin:dialog|open', args: { options: { directory: true, multiple: false, title: 'Select folder to index' } } },
      ]);
    } finally {
      bridge.remove();
    }
  });
});
