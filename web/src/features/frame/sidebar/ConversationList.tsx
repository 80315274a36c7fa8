import { Trash2 } from 'lucide-react';
import { useNavigate } from 'react-router';
import { useAppStore } from '../../../store';
import { relativeTime } from './relative-time';

interface ConversationListProps {
  searchQuery: string;
}

/** The side bar's conversations, newest first, filtered by title. */
export function ConversationList({ searchQuery }: ConversationListProps) {
  const conversations = useAppStore((s) => s.conversations);
  const activeId = useAppStore((s) => s.activeId);
  const navigate = useNavigate();
  const query = searchQuery.toLowerCase();
  const shown = query ? conversations.filter((c) => c.title.toLowerCase().includes(query)) : conversations;

  if (shown.length === 0) {
    return (
      <p className="px-3 py-4 text-center text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
        {query ? 'No matching chats' : 'No conversations yet'}
      </p>
    );
  }

  return (
    <ul data-testid="conversation-list" className="flex flex-col gap-0.5 px-2">
      {shown.map((conversation) => {
        const active = conversation.id === activeId;
        return (
          <li key={conversation.id} className="group relative">
            <button
              type="button"
              onClick={() => {
                useAppStore.getState().selectConversation(conversation.id);
                navigate('/');
              }}
              className="flex w-full flex-col rounded-md px-2.5 py-1.5 pr-8 text-left hover:bg-[var(--color-bg-tertiary)]"
              style={active ? { background: 'var(--color-accent-subtle)' } : undefined}
              aria-current={active ? 'true' : undefined}
            >
              <span className="truncate text-sm" style={{ color: 'var(--color-text)' }}>
                {conversation.title}
              </span>
              <span className="text-[11px]" style={{ color: 'var(--color-text-tertiary)' }}>
                {relativeTime(conversation.updatedAt)}
              </span>
            </button>
            <button
              type="button"
              title="Delete conversation"
              aria-label="Delete conversation"
              onClick={(event) => {
                event.stopPropagation();
                useAppStore.getState().deleteConversation(conversation.id);
              }}
              className="absolute right-1.5 top-1/2 hidden -translate-y-1/2 rounded p-1 group-hover:block hover:text-[var(--color-error)]"
              style={{ color: 'var(--color-text-tertiary)' }}
            >
              <Trash2 size={14} />
            </button>
          </li>
        );
      })}
    </ul>
  );
}
