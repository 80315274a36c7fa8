// The three modes of a send, end to end against the stand-in's streamed
// answers: what is shown while and after the answer arrives, what is stored,
// and what the server was sent.
import { describe, expect, it } from 'vitest';
import { activeConversation, send, useChatMode, useChatSuite, waitIdle } from './chat-support';

describe('chat modes against the stand-in', () => {
  const { live, openChat } = useChatSuite({ STANDIN_STREAM_DELAY_MS: '5' });

  it('chat mode streams tool calls, text, usage and the digest into the reply', async () => {
    const page = await openChat({ 'Kavelund-openai-key': 'sk-test' });
    await useChatMode(page);
    await send(page, 'How much energy per token?');
    await page.getByText('search_notes', { exact: true }).waitFor();
    await waitIdle(page);
    await page.getByText('Morning Digest').waitFor();
    await page.getByRole('heading', { name: 'Stand-in answer' }).waitFor();
    expect(await page.locator('.code-block-wrapper').count()).toBeGreaterThan(0);
    expect(await page.locator('.katex').count()).toBeGreaterThan(0);

    const conversation = await activeConversation(page);
    const [user, reply] = conversation?.messages ?? [];
    expect(user).toMatchObject({ role: 'user', content: 'How much energy per token?' });
    expect(conversation?.title).toBe('How much energy per token?');
    expect(reply?.content).toContain('Stand-in answer');
    expect(reply?.toolCalls).toMatchObject([{ tool: 'search_notes', status: 'success' }]);
    expect(reply?.usage?.completion_tokens).toBeGreaterThan(0);
    expect(reply?.telemetry).toMatchObject({ engine: 'ollama', complexity_tier: 'medium' });
    // A plain page uses addresses relative to its own origin.
    expect(reply?.audio?.url).toBe('/api/digest/audio');

    const journal = await live.standin.journal();
    const request = journal.find((e) => e.path === '/v1/chat/completions');
    const body = JSON.parse(request?.body ?? '{}') as {
      messages: Array<{ role: string; content: string }>;
      stream: boolean;
    };
    expect(body.stream).toBe(true);
    expect(body.messages.at(-1)).toEqual({ role: 'assistant', content: '' });
    expect(JSON.parse(request?.headers['x-api-keys'] ?? '{}')).toEqual({ openai: 'sk-test' });
  });

  it('deep research shows the search trace and links its citations', async () => {
    const page = await openChat();
    await useChatMode(page);
    await page.getByTitle('Deep Research: off').click();
    await send(page, 'When is the launch?');
    await waitIdle(page);
    await page.getByTitle('Expand search trace').waitFor();
    expect(await page.getByTitle('Expand search trace').textContent()).toBe('1 search · 2 results');
    const citations = page.locator('a.research-citation');
    await citations.first().waitFor();
    expect(await citations.evaluateAll((links) => links.map((a) => [a.textContent, a.getAttribute('href')]))).toEqual([
      ['1', 'https://notes.example/planning'],
      ['2', 'https://mail.example/thread/42'],
    ]);
    // A marker is a pill, not a link text: no underline, and accent colours under the pointer.
    const marker = citations.first();
    expect(await marker.evaluate((a) => getComputedStyle(a).textDecorationLine)).toBe('none');
    await marker.hover();
    const hoverLook = () =>
      marker.evaluate((a) => {
        const probe = document.createElement('span');
        probe.style.color = 'var(--color-on-accent)';
        probe.style.backgroundColor = 'var(--color-accent)';
        a.after(probe);
        const want = getComputedStyle(probe);
        const got = getComputedStyle(a);
        const look = [got.color === want.color, got.backgroundColor === want.backgroundColor, got.textDecorationLine];
        probe.remove();
        return look;
      });
    await expect.poll(hoverLook, { timeout: 5_000 }).toEqual([true, true, 'none']);

    const reply = (await activeConversation(page))?.messages[1];
    expect(reply?.isResearch).toBe(true);
    expect(reply?.researchTraces).toMatchObject([{ status: 'complete' }]);
    expect(reply?.researchSources?.map((s) => s.ref)).toEqual([1, 2]);
    expect(reply?.usage?.total_tokens).toBeGreaterThan(0);
    const journal = await live.standin.journal();
    expect(journal.some((e) => e.path === '/api/research' && JSON.parse(e.body).query === 'When is the launch?')).toBe(
      true,
    );
  });

  it('the coordinator adds one card per agent and the analysis', async () => {
    const page = await openChat();
    await page.getByPlaceholder('Message Quor...').waitFor();
    await send(page, 'Plan the launch');
    await waitIdle(page);
    await page.getByText('✓ Researcher Agent Response').waitFor();
    await page.getByText('✓ Coder Agent Response').waitFor();
    expect(await page.getByText('Thinking...').count()).toBe(0);

    const conversation = await activeConversation(page);
    const contents = conversation?.messages.map((m) => m.content.split('\n')[0]);
    expect(contents).toEqual([
      'Plan the launch',
      'Coordinator analysis complete',
      '✓ Researcher Agent',
      '✓ Coder Agent',
      '## 🎯 Analysis Results',
    ]);
    expect(conversation?.messages[4]?.telemetry).toMatchObject({
      engine: 'quor-coordinator',
      model_id: 'Orvik (researcher, coder)',
      total_ms: 1840,
    });
    const journal = await live.standin.journal();
    expect(JSON.parse(journal.find((e) => e.path === '/v1/agents/coordinate')?.body ?? '{}')).toEqual({
      request: 'Plan the launch',
      context: '',
    });
  });
});
