import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { IDLE_STREAM_STATE, useAppStore } from '../../../store';
import { ChatRoute } from './ChatRoute';
import { installFakeServer, jsonResponse, settle } from '../shared/test-support/fake-server';

let server: ReturnType<typeof installFakeServer>;

function resetStore() {
  useAppStore.setState({
    conversations: [],
    activeId: null,
    messages: [],
    streamState: { ...IDLE_STREAM_STATE },
    selectedModel: '',
    deepResearch: false,
    systemPanelOpen: true,
    savings: null,
    liveEnergy: null,
  });
}

beforeEach(() => {
  resetStore();
  server = installFakeServer();
  server.on('GET', '/v1/velmar/health', () => jsonResponse({ available: false }));
  server.on('GET', '/v1/connectors', () => jsonResponse({ connectors: [] }));
  server.on('GET', '/v1/telemetry/energy', () =>
    jsonResponse({ avg_power_w: 10, total_energy_j: 5000, cpu_temp_c: 51.6 }),
  );
  server.on('GET', '/v1/telemetry/stats', () => jsonResponse({ total_requests: 7, total_tokens: 1_234_567 }));
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

async function show() {
  render(
    <MemoryRouter>
      <ChatRoute />
    </MemoryRouter>,
  );
  await act(settle);
}

describe('ChatRoute', () => {
  it('opens a new chat when there is none', async () => {
    await show();
    const { conversations, activeId } = useAppStore.getState();
    expect(conversations).toHaveLength(1);
    expect(conversations[0]).toMatchObject({ id: activeId, title: 'New chat', model: 'default' });
    expect(screen.getByTestId('empty-state')).toBeInTheDocument();
    expect(screen.getByText(/^Good (morning|afternoon|evening)$/)).toBeInTheDocument();
  });

  it('opens the most recently updated conversation when none is open', async () => {
    const store = useAppStore.getState();
    const older = store.createConversation('m');
    const newer = store.createConversation('m');
    store.addMessage(older, { id: 'x', role: 'user', content: 'old one updated last', timestamp: 1 });
    useAppStore.setState({ activeId: null, messages: [] });
    await show();
    expect(useAppStore.getState().activeId).toBe(older);
    expect(newer).not.toBe(older);
    expect(screen.getByText('old one updated last')).toBeInTheDocument();
  });

  it('shows the banner without connected sources until dismissed', async () => {
    await show();
    const banner = screen.getByTestId('data-source-banner');
    expect(banner.textContent).toContain(
      'Connect your data sources (Gmail, iMessage, Slack, etc.) to get personalized answers.',
    );
    fireEvent.click(screen.getByLabelText('Dismiss'));
    expect(screen.queryByTestId('data-source-banner')).toBeNull();
  });

  it.each([
    [
      'a connected source',
      () => jsonResponse({ connectors: [{ connector_id: 'gmail', display_name: 'Gmail', connected: true }] }),
    ],
    ['a failed request', () => new Response('', { status: 500 })],
  ])('hides the banner with %s', async (_name, answer) => {
    server.on('GET', '/v1/connectors', answer);
    await show();
    expect(screen.queryByTestId('data-source-banner')).toBeNull();
  });

  it('fills the system panel from the telemetry and savings', async () => {
    useAppStore.setState({
      savings: {
        total_calls: 3,
        total_tokens: 0,
        total_prompt_tokens: 1_000_000,
        total_completion_tokens: 200_000,
        local_cost: 0.5,
        per_provider: [],
      },
      liveEnergy: { power_w: 42.37, energy_j: 1000, duration_s: 1 },
    });
    await show();
    const stat = (label: string) => screen.getByTestId(`stat-${label}`).textContent;
    expect(stat('Requests')).toBe('Requests7');
    expect(stat('Output Tokens')).toBe('Output Tokens1.2M');
    expect(stat('CPU Temp')).toBe('CPU Temp52°C');
    expect(screen.queryByTestId('stat-GPU Temp')).toBeNull();
    expect(stat('Power')).toBe('Power42.4W');
    expect(stat('Energy')).toBe('Energy1.0kJ');
    expect(screen.getByTestId('local-cost').textContent).toBe('$0.5000');
    expect(screen.getAllByTestId('cloud-row').map((r) => r.textContent)).toEqual([
      'GPT-5.3$4.0000$3.5000',
      'Claude Opus 4.6$10.0000$9.5000',
      'Gemini 3.1 Pro$4.4000$3.9000',
    ]);
    await act(async () => {
      useAppStore.getState().setLiveEnergy(null);
      await settle();
    });
    expect(stat('Power')).toBe('Power10.0W');
    expect(stat('Energy')).toBe('Energy5.0kJ');
    fireEvent.click(screen.getByText('Share Your Savings'));
    expect(useAppStore.getState().optInModalOpen).toBe(true);
    fireEvent.click(screen.getByTitle('Close panel'));
    expect(screen.queryByTestId('system-panel')).toBeNull();
    expect(screen.getByTitle('Show system panel (Ctrl+I)')).toBeInTheDocument();
  });

  it('shows the typing indicator until text arrives, except for research replies', async () => {
    await show();
    const id = useAppStore.getState().activeId as string;
    await act(async () => {
      useAppStore.getState().addMessage(id, { id: 'u', role: 'user', content: 'q', timestamp: 1 });
      useAppStore.getState().addMessage(id, { id: 'a', role: 'assistant', content: '', timestamp: 2 });
      useAppStore.getState().setStreamState({ isStreaming: true, phase: 'Generating...', content: '' });
    });
    expect(screen.getByTestId('typing-indicator').textContent).toBe('Generating...');
    await act(async () => useAppStore.getState().setStreamState({ content: 'Hi', phase: '' }));
    expect(screen.queryByTestId('typing-indicator')).toBeNull();
    await act(async () => {
      useAppStore
        .getState()
        .addMessage(id, { id: 'r', role: 'assistant', content: '', timestamp: 3, isResearch: true });
      useAppStore.getState().setStreamState({ content: '', phase: 'Researching...' });
    });
    expect(screen.queryByTestId('typing-indicator')).toBeNull();
    expect(screen.getByText('Analyzing query…')).toBeInTheDocument();
  });
});
