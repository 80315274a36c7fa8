import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import { useAppStore, type Conversation } from '../../../store';
import { ConversationList } from './ConversationList';

function conversation(id: string, title: string, updatedAt: number): Conversation {
  return { id, title, createdAt: updatedAt, updatedAt, model: 'default', messages: [] };
}

function seed(conversations: Conversation[], activeId: string | null) {
  const document = {
    version: 1,
    conversations: Object.fromEntries(conversations.map((c) => [c.id, c])),
    activeId,
  };
  localStorage.setItem('Kavelund-conversations', JSON.stringify(document));
  useAppStore.getState().loadConversations();
}

function renderList(searchQuery: string) {
  render(
    <MemoryRouter initialEntries={['/logs']}>
      <Routes>
        <Route path="/logs" element={<ConversationList searchQuery={searchQuery} />} />
        <Route path="/" element={<p>chat page</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

describe('ConversationList', () => {
  const initial = useAppStore.getState();
  const now = Date.now();

  afterEach(() => {
    cleanup();
    useAppStore.setState(initial, true);
  });

  it.each([
    ['', 'No conversations yet'],
    ['plans', 'No matching chats'],
  ])('with no rows and query %j says "%s"', (query, text) => {
    renderList(query);
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it('filters by title ignoring case, newest first', () => {
    seed(
      [
        conversation('a', 'Holiday PLANS', now - 3 * 60_000),
        conversation('b', 'Shopping list', now - 60_000),
        conversation('c', 'plans for Monday', now - 2 * 60 * 60_000),
      ],
      'a',
    );
    renderList('Plans');
    const titles = screen.getAllByRole('button', { name: /plans/i }).map((b) => b.querySelector('span')?.textContent);
    expect(titles).toEqual(['Holiday PLANS', 'plans for Monday']);
    expect(screen.getByText('3m ago')).toBeInTheDocument();
    expect(screen.getByText('2h ago')).toBeInTheDocument();
  });

  it('opens a row in the chat, and deletes without opening', () => {
    seed([conversation('a', 'First', now), conversation('b', 'Second', now - 1000)], 'a');
    renderList('');
    fireEvent.click(screen.getAllByRole('button', { name: 'Delete conversation' })[1]!);
    expect(useAppStore.getState().conversations.map((c) => c.id)).toEqual(['a']);
    expect(screen.queryByText('chat page')).toBeNull();

    fireEvent.click(screen.getByText('First'));
    expect(useAppStore.getState().activeId).toBe('a');
    expect(screen.getByText('chat page')).toBeInTheDocument();
  });
});
