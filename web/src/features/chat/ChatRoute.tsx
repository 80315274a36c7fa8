// Index route: makes sure a conversation is open and lays the chat page out
// beside the system panel.
import { useEffect } from "react";
import { useAppStore } from "../../store";
import { ChatPage } from "./ChatPage";
import { SystemPanel } from "./SystemPanel";

export function ChatRoute() {
  const count = useAppStore((s) => s.conversations.length);
  const conversations = useAppStore((s) => s.conversations);
  const activeId = useAppStore((s) => s.activeId);
  const panelOpen = useAppStore((s) => s.systemPanelOpen);

  useEffect(() => {
    if (count === 0 && activeId === null) {
      const { createConversation, selectedModel } = useAppStore.getState();
      createConversation(selectedModel || "default");
    }
  }, [count, activeId]);

  useEffect(() => {
    const first = conversations[0];
    if (activeId === null && first) useAppStore.getState().selectConversation(first.id);
  }, [activeId, conversations]);

  return (
    <div className="flex h-full overflow-hidden bg-slate-950">
      <ChatPage />
      {panelOpen && <SystemPanel />}
    </div>
  );
}
