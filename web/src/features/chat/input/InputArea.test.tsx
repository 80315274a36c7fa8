import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { IDLE_STREAM_STATE, useAppStore } from '../../../store';
import { STORAGE_WRITE_FAILED_TEXT } from '../../../store/storage-failures';
import { InputArea } from './InputArea';
import { stopCurrentSend } from '../streams/send-session';
import { installFakeServer, jsonResponse, settle } from '../shared/test-support/fake-server';

let server: ReturnType<typeof installFakeServer>;

beforeEach(() => {
  useAppStore.setState({
    conversations: [],
    activeId: null,
    messages: [],
    streamState: { ...IDLE_STREAM_STATE },
    selectedModel: 'llama3.2:1b',
    deepResearch: false,
    modelLoading: false,
  });
  server = installFakeServer();
  server.on('GET', '/v1/velmar/health', () => jsonResponse({ available: true }));
  server.on('GET', '/v1/connectors', () => jsonResponse({ connectors: [] }));
  server.on('GET', '/api/digest', () => jsonResponse({ audio_available: false }));
  server.on('GET', '/v1/savings', () => jsonResponse({}));
});

afterEach(() => {
  cleanup();
  stopCurrentSend();
  vi.unstubAllGlobals();
});

const box = () => screen.getByRole('textbox') as HTMLTextAreaElement;

describe('InputArea', () => {
  it('starts in coordinator mode and names the toggles by their state', async () => {
    render(<InputArea />);
    await act(settle);
    expect(screen.getByTitle('Orvik Coordinator: on').getAttribute('aria-pressed')).toBe('true');
    expect(screen.getByTitle('Streaming: off')).toBeInTheDocument();
    const research = screen.getByTitle('Deep Research disabled in Quor mode');
    expect(research).toBeDisabled();
    expect(box().placeholder).toBe('Message Quor...');
    expect(screen.getByTitle('Send to Quor')).toBeDisabled();
    expect(screen.queryByRole('button', { name: 'Start recording' })).toBeNull();

    fireEvent.click(screen.getByTitle('Orvik Coordinator: on'));
    expect(box().placeholder).toBe('Message Kavelund...');
    fireEvent.click(screen.getByTitle('Deep Research: off'));
    expect(useAppStore.getState().deepResearch).toBe(true);
    expect(screen.getByTitle('Deep Research: on')).toBeInTheDocument();
    fireEvent.click(screen.getByTitle('Streaming: off'));
    expect(useAppStore.getState().settings.streamingEnabled).toBe(true);
    expect(JSON.parse(window.localStorage.getItem('Kavelund-settings') ?? '{}').streamingEnabled).toBe(true);
  });

  it('asks for a model in chat mode and keeps the text', async () => {
    useAppStore.setState({ selectedModel: '' });
    render(<InputArea />);
    await act(settle);
    fireEvent.click(screen.getByTitle('Orvik Coordinator: on'));
    expect(box().placeholder).toBe('Pick a model first (⌘K)...');
    fireEvent.change(box(), { target: { value: 'hello' } });
    expect(screen.getByTitle('Pick a model first (⌘K)')).toBeDisabled();
    fireEvent.keyDown(box(), { key: 'Enter' });
    expect(box().value).toBe('hello');
    expect(useAppStore.getState().messages).toHaveLength(0);
  });

  it('sends on Enter, not on Shift+Enter, and locks the input while streaming', async () => {
    const feed = server.stream('POST', '/v1/agents/coordinate');
    render(<InputArea />);
    await act(settle);
    fireEvent.change(box(), { target: { value: '   ' } });
    fireEvent.keyDown(box(), { key: 'Enter' });
    expect(box().value).toBe('   ');
    fireEvent.change(box(), { target: { value: 'plan' } });
    fireEvent.keyDown(box(), { key: 'Enter', shiftKey: true });
    expect(useAppStore.getState().messages).toHaveLength(0);
    await act(async () => {
      fireEvent.keyDown(box(), { key: 'Enter' });
      await settle();
    });
    expect(box().value).toBe('');
    expect(box()).toBeDisabled();
    expect(screen.getByTitle('Orvik Coordinator: on')).toBeDisabled();
    expect(screen.getByLabelText('Avatar - thinking')).toBeInTheDocument();
    await act(async () => {
      fireEvent.click(screen.getByTitle('Stop generating'));
      await settle();
    });
    expect(box()).not.toBeDisabled();
    expect(screen.getByLabelText('Avatar - idle')).toBeInTheDocument();
    // The coordinator send runs on after Stop and still ends on its own.
    await act(async () => {
      (await feed).end();
      await settle();
    });
    expect(useAppStore.getState().messages.map((m) => m.content)).toEqual(['plan', 'Coordination complete']);
  });

  it.each([
    ['no conversation can be created', false],
    ['the open conversation cannot take the message', true],
  ])('refuses the send and keeps the text when %s (storage full)', async (_name, conversationOpen) => {
    if (conversationOpen) useAppStore.getState().createConversation('m');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const shown = vi.spyOn(toast, 'error');
    render(<InputArea />);
    await act(settle);
    fireEvent.change(box(), { target: { value: 'my question' } });
    await act(async () => {
      fireEvent.keyDown(box(), { key: 'Enter' });
      await settle();
    });
    expect(box().value).toBe('my question');
    expect(useAppStore.getState().streamState.isStreaming).toBe(false);
    expect(server.requests.filter((r) => r.method === 'POST')).toEqual([]);
    expect(shown.mock.calls).toEqual([[STORAGE_WRITE_FAILED_TEXT, { id: 'storage-write-failed' }]]);
  });

  it('ends a chat reply like Stop when the model changes', async () => {
    const feed = server.stream('POST', '/v1/chat/completions');
    render(<InputArea />);
    await act(settle);
    fireEvent.click(screen.getByTitle('Orvik Coordinator: on'));
    fireEvent.change(box(), { target: { value: 'hi' } });
    await act(async () => {
      fireEvent.keyDown(box(), { key: 'Enter' });
      await feed;
      await settle();
    });
    await act(async () => {
      useAppStore.getState().setSelectedModel('other-model');
      await settle();
    });
    expect(useAppStore.getState().streamState.isStreaming).toBe(false);
    expect(useAppStore.getState().messages[1]?.content).toBe('(Generation stopped)');
  });

  it('explains why the microphone is off', async () => {
    useAppStore.getState().updateSettings({ speechEnabled: false });
    render(<InputArea />);
    await act(settle);
    fireEvent.click(screen.getByTitle('Orvik Coordinator: on'));
    const mic = screen.getByRole('button', { name: 'Start recording' });
    expect(mic).toBeDisabled();
    fireEvent.mouseEnter(mic.parentElement as HTMLElement);
    expect(screen.getByRole('tooltip').textContent).toBe('Enable in Settings');
    cleanup();
    useAppStore.getState().updateSettings({ speechEnabled: true });
    server.on('GET', '/v1/velmar/health', () => new Response('', { status: 503 }));
    render(<InputArea />);
    await act(settle);
    fireEvent.click(screen.getByTitle('Orvik Coordinator: on'));
    const off = screen.getByRole('button', { name: 'Start recording' });
    fireEvent.mouseEnter(off.parentElement as HTMLElement);
    expect(screen.getByRole('tooltip').textContent).toBe('Speech backend not configured');
  });
});
