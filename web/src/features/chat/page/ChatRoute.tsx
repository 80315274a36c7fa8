// Index route: makes sure a conversation is open and lays the chat page out
// beside the system panel.
import { useEffect } from 'react';
import { useAppStore } from '../../../store';
import { ChatPage } from './ChatPage';
import { SystemPanel } from './SystemPanel';

export function ChatRoute() {
  const count = useAppStore((s) => s.conversations.length);
  const firstId = useAppStore((s) => s.conversations[0]?.id);
  const activeId = useAppStore((s) => s.activeId);
  const panelOpen = useAppStore((s) => s.systemPanelOpen);

  // The store is read afresh: an effect run twice (development mode) must not open two chats.
  useEffect(() => {
    const { conversations: current, activeId: open, createConversation, selectedModel } = useAppStore.getState();
    if (current.length === 0 && open === null) createConversation(selectedModel || 'default');
  }, [count, activeId]);

  useEffect(() => {
    const { conversations: current, activeId: open, selectConversation } = useAppStore.getState();
    const first = current[0];
    if (open === null && first) selectConversation(first.id);
  }, [activeId, firstId]);

  return (
    // The chat row is dark in either theme, so it takes the dark tokens for its text.
    <div className="dark flex h-full overflow-hidden bg-slate-950 text-[var(--color-text)]">
      <ChatPage />
      {panelOpen && <SystemPanel />}
    </div>
  );
}
