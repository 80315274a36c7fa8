import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { loadMarkdown } from '../markdown/MessageMarkdown';
import { MessageView } from './MessageView';
import type { ViewMessage } from './message-types';
import type { ToolCall } from '../../../store';
import { telemetryFooter } from './telemetry-rows';

// The page evaluates the markdown renderer when a message first needs it; these tests start with it evaluated.
beforeAll(() => loadMarkdown());
afterEach(cleanup);

const reply = (content: string, extra: Partial<ViewMessage> = {}): ViewMessage => ({
  id: 'm1',
  role: 'assistant',
  content,
  timestamp: 1,
  ...extra,
});

describe('MessageView forms', () => {
  it('shows a user message as plain text', () => {
    render(<MessageView message={{ id: 'u', role: 'user', content: '**not bold** <b>x</b>', timestamp: 1 }} />);
    expect(screen.getByText('**not bold** <b>x</b>')).toBeInTheDocument();
  });

  it('shows the thinking card for the agent placeholder', () => {
    render(<MessageView message={reply('🤔 Coder agent is thinking...')} />);
    expect(screen.getByTestId('agent-thinking').textContent).toContain('🤔 Coder Agent');
    expect(screen.getByText('Thinking...')).toBeInTheDocument();
  });

  it('shows a finished answer even when it mentions thinking', () => {
    render(<MessageView message={reply('✓ Coder Agent\n\nAfter some thinking: Done.')} />);
    const card = screen.getByTestId('agent-answer');
    expect(card.textContent).toContain('✓ Coder Agent Response');
    expect(card.textContent).toContain('After some thinking: Done.');
  });

  it('shows a failed agent as an answer card', () => {
    render(<MessageView message={reply('❌ Coder Agent\n\nEncountered an error while processing your request.')} />);
    expect(screen.getByTestId('agent-answer').textContent).toContain(
      'Encountered an error while processing your request.',
    );
  });

  it('draws a hyphenated agent name as plain markdown', () => {
    render(<MessageView message={reply('🤔 Web-search agent is thinking...')} />);
    expect(screen.queryByTestId('agent-thinking')).toBeNull();
  });

  it('draws analysis sections as cards without the heading', () => {
    const { container } = render(
      <MessageView message={reply('## 🎯 Analysis Results\n\n**Coder Agent:** wrote it\n\n**Web Agent:** found it')} />,
    );
    expect(screen.getAllByTestId('agent-section').map((s) => s.firstChild?.textContent)).toEqual([
      'Coder Agent',
      'Web Agent',
    ]);
    expect(container.querySelector('h2')).toBeNull();
  });

  it.each([
    ['anywhere in the text', 'The reply names **Agent:** once.', 'The reply names Agent: once.'],
    ['as the only head', '**Agent:** did the work', 'Agent: did the work'],
  ])('draws a nameless agent head %s as plain markdown, not an empty message', (_name, content, shown) => {
    const { container } = render(<MessageView message={reply(content)} />);
    expect(screen.queryByTestId('agent-section')).toBeNull();
    expect(container.querySelector('p')?.textContent).toBe(shown);
  });

  it('links citation markers inside agent section cards to the message sources', () => {
    const sources = [{ ref: 1, title: 'Cats', url: 'https://example.org/cats' }];
    render(<MessageView message={reply('**Coder Agent:** cats purr [1].', { researchSources: sources })} />);
    const link = screen.getByTestId('agent-section').querySelector('a.research-citation');
    expect(link?.getAttribute('href')).toBe('https://example.org/cats');
    expect(link?.textContent).toBe('1');
  });

  it('hides reasoning blocks', () => {
    const { container } = render(<MessageView message={reply('Hi <think>secret</think> there')} />);
    expect(container.querySelector('.prose')?.textContent).toBe('Hi there');
  });

  it('draws tool calls closed with their summary and opens them', () => {
    render(
      <MessageView
        message={reply('ok', {
          toolCalls: [
            { id: 't', tool: 'search', arguments: '{"q":"cats"}', status: 'success', latency: 1000, result: '3 hits' },
          ],
        })}
      />,
    );
    expect(screen.getByText('q: cats')).toBeInTheDocument();
    expect(screen.getByText('1.0s')).toBeInTheDocument();
    fireEvent.click(screen.getByText('search'));
    expect(screen.getByText('3 hits')).toBeInTheDocument();
    expect(screen.getByText('{\n  "q": "cats"\n}', { normalizer: (s) => s })).toBeInTheDocument();
  });

  it('opens a tool call whose result and arguments are not text, showing them as JSON', () => {
    const call = { id: 't', tool: 'lookup', arguments: { q: 'cats' }, status: 'success', result: { hits: [1, 2] } };
    render(<MessageView message={reply('ok', { toolCalls: [call as unknown as ToolCall] })} />);
    expect(screen.getByText('q: cats')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /lookup/ }));
    const shown = [...document.querySelectorAll('pre')].map((pre) => pre.textContent);
    expect(shown).toEqual([JSON.stringify({ q: 'cats' }, null, 2), JSON.stringify({ hits: [1, 2] }, null, 2)]);
  });

  it('shows the research trace open while live and folded once text exists', () => {
    const traces = [
      { id: 'a', query: 'cats', status: 'complete' as const, numHits: 12, topTitles: ['T1', 'T2', 'T3'] },
    ];
    const { rerender } = render(<MessageView live message={reply('', { isResearch: true, researchTraces: traces })} />);
    expect(screen.getByText('Synthesizing findings…')).toBeInTheDocument();
    expect(screen.getByText('T1 · T2')).toBeInTheDocument();
    rerender(<MessageView live message={reply('Answer', { isResearch: true, researchTraces: traces })} />);
    expect(screen.queryByTestId('trace-step')).toBeNull();
    expect(screen.getByTitle('Expand search trace').textContent).toBe('1 search · 12 results');
  });

  it('shows the analyzing note before the first search', () => {
    render(<MessageView live message={reply('', { isResearch: true })} />);
    expect(screen.getByText('Analyzing query…')).toBeInTheDocument();
  });

  it('keeps a dangerous digest address out of the player', () => {
    const { container } = render(<MessageView message={reply('x', { audio: { url: 'javascript:alert(1)' } })} />);
    expect(container.querySelector('audio')?.getAttribute('src') ?? '').toBe('');
  });

  it('shows the digest player with unknown duration', () => {
    render(<MessageView message={reply('x', { audio: { url: 'http://127.0.0.1:8000/api/digest/audio' } })} />);
    expect(screen.getByText('Morning Digest')).toBeInTheDocument();
    expect(screen.getByText('0:00')).toBeInTheDocument();
    expect(screen.getByText('--:--')).toBeInTheDocument();
  });
});

describe('telemetry footer', () => {
  it('falls back to the token total', () => {
    expect(telemetryFooter({ prompt_tokens: 0, completion_tokens: 0, total_tokens: 7 }, undefined)).toEqual({
      summary: '7 tokens',
      rows: [['Tokens', '0 generated · 0 prompt']],
    });
    expect(telemetryFooter(undefined, undefined)).toBeUndefined();
  });

  it("lists the chat reply's details", () => {
    const content = telemetryFooter(
      { prompt_tokens: 10, completion_tokens: 300, total_tokens: 310 },
      {
        engine: 'ollama',
        model_id: 'llama',
        total_ms: 2000,
        ttft_ms: 150,
        tokens_per_sec: 50,
        complexity_tier: 'hard',
        complexity_score: 0.8,
        suggested_max_tokens: 2048,
      },
    );
    expect(content?.summary).toBe('ollama - llama - hard - 2.0s - 10 input tokens - 300 output tokens');
    expect(content?.rows).toEqual([
      ['Engine', 'ollama (llama)'],
      ['Tokens', '300 generated · 10 prompt · ~200 thinking'],
      ['Complexity', 'hard (0.80)'],
      ['Token budget', '2048'],
      ['Speed', '50 tok/s'],
      ['Latency', 'TTFT 150ms · Total 2.0s'],
    ]);
  });

  it('names research replies', () => {
    expect(telemetryFooter(undefined, { engine: 'ollama', model_id: 'm', total_ms: 500 }, true)).toEqual({
      summary: 'Deep Research - 500ms',
      rows: [
        ['Mode', 'Deep Research'],
        ['Latency', 'Total 500ms'],
      ],
    });
  });
});
