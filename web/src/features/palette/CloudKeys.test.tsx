// The cloud tab's key fields: the eye shows what is typed, leaving a field
// saves what it holds (also unedited), a stored key never comes back.
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useRecordingServer } from '../../test/recording-server';
import { useAppStore } from '../../store';
import { CloudKeys } from './CloudKeys';

vi.setConfig({ testTimeout: 20_000 });

const server = useRecordingServer();
beforeEach(() => {
  server.route('GET /v1/models', { json: { data: [{ id: 'qwen2.5:7b' }] } });
  useAppStore.setState({ logEntries: [] });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const field = (name: string) => screen.getByLabelText<HTMLInputElement>(`${name} API key`);
const logged = () => useAppStore.getState().logEntries.map((entry) => entry.message);
const listRequests = () => server.requests.filter((request) => request.url === '/v1/models');

describe('the eye', () => {
  it('shows and hides what is being typed, without leaving the field', async () => {
    const user = userEvent.setup();
    render(<CloudKeys selectedModel="" />);
    await user.click(field('OpenAI'));
    await user.keyboard('sk-typed-1234');
    expect(field('OpenAI').type).toBe('password');

    await user.click(screen.getAllByRole('button', { name: 'Show key' })[0]!);
    expect(field('OpenAI')).toHaveValue('sk-typed-1234');
    expect(field('OpenAI').type).toBe('text');
    expect(field('OpenAI')).toHaveFocus();
    await user.keyboard('5');
    await user.click(screen.getByRole('button', { name: 'Hide key' }));
    expect(field('OpenAI')).toHaveValue('sk-typed-12345');
    expect(field('OpenAI').type).toBe('password');
    // Nothing was saved on the way.
    expect(localStorage.getItem('Kavelund-openai-key')).toBeNull();
    expect(logged()).toEqual([]);
  });

  it('reached by Tab is no leaving either; leaving the pair saves', async () => {
    const user = userEvent.setup();
    render(<CloudKeys selectedModel="" />);
    await user.click(field('OpenAI'));
    await user.keyboard('sk-typed-1234');
    await user.tab();
    expect(screen.getAllByRole('button', { name: 'Show key' })[0]).toHaveFocus();
    await user.keyboard('{Enter}');
    expect(field('OpenAI')).toHaveValue('sk-typed-1234');
    expect(field('OpenAI').type).toBe('text');
    expect(logged()).toEqual([]);

    await user.tab();
    expect(localStorage.getItem('Kavelund-openai-key')).toBe('sk-typed-1234');
    expect(field('OpenAI')).toHaveValue('');
  });

  it('never puts a stored key back into the field', async () => {
    localStorage.setItem('Kavelund-anthropic-key', 'sk-ant-secret-wxyz');
    const user = userEvent.setup();
    render(<CloudKeys selectedModel="" />);
    await user.click(screen.getAllByRole('button', { name: 'Show key' })[1]!);
    expect(field('Anthropic')).toHaveValue('');
    expect(field('Anthropic').placeholder).toBe('••••••••wxyz');
    expect(document.body.textContent).not.toContain('secret');
  });
});

describe('leaving a key field without editing it', () => {
  it.each([
    ['a stored key writes it again', 'sk-ant-secret-wxyz', 'setItem', 'Anthropic API key saved. Refreshing model list…'],
    ['an empty field removes the key', null, 'removeItem', 'Anthropic API key removed. Refreshing model list…'],
  ])('%s, logs it and reloads the model list', async (_name, stored, write, message) => {
    if (stored) localStorage.setItem('Kavelund-anthropic-key', stored);
    const writes = vi.spyOn(Storage.prototype, write as 'setItem' | 'removeItem');
    const user = userEvent.setup();
    render(<CloudKeys selectedModel="" />);
    await user.click(field('Anthropic'));
    await user.click(document.body);
    expect(writes.mock.calls.filter((call) => call[0] === 'Kavelund-anthropic-key')).toEqual(
      [stored ? ['Kavelund-anthropic-key', stored] : ['Kavelund-anthropic-key']],
    );
    expect(logged()).toEqual([message]);
    await vi.waitFor(() => expect(listRequests()).toHaveLength(1));
    expect(localStorage.getItem('Kavelund-anthropic-key')).toBe(stored);
  });
});
