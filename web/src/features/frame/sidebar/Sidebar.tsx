import { useState } from 'react';
import { Monitor, Moon, PanelLeft, PanelLeftClose, Plus, Sun } from 'lucide-react';
import { useNavigate } from 'react-router';
import { useFirstFrameDrawn } from '../../../lib/use-first-frame-drawn';
import { useAppStore } from '../../../store';
import { ConversationList } from './ConversationList';
import { ModelButton } from './ModelButton';
import { SidebarNav } from './SidebarNav';
import { nextTheme } from '../app/theme-cycle';

const themeIcons = { light: Sun, dark: Moon, system: Monitor } as const;

function ThemeButton() {
  const theme = useAppStore((s) => s.settings.theme);
  const next = nextTheme(theme);
  const Icon = Object.hasOwn(themeIcons, theme) ? themeIcons[theme as keyof typeof themeIcons] : Monitor;
  return (
    <button
      type="button"
      title={`Theme: ${theme} (click for ${next})`}
      aria-label={`Theme: ${theme} (click for ${next})`}
      onClick={() => useAppStore.getState().updateSettings({ theme: next })}
      className="rounded-md p-1.5 hover:bg-[var(--color-bg-tertiary)]"
      style={{ color: 'var(--color-text-secondary)' }}
    >
      <Icon size={16} />
    </button>
  );
}

/** The left column: conversations, the model in use and the navigation. */
export function Sidebar() {
  const open = useAppStore((s) => s.sidebarOpen);
  const navigate = useNavigate();
  const [searchQuery, setSearchQuery] = useState('');
  // The column keeps its width from the first frame; what is in it waits for that frame.
  const drawn = useFirstFrameDrawn();

  const newChat = () => {
    const store = useAppStore.getState();
    if (store.messages.length > 0) store.createConversation(store.selectedModel);
    navigate('/');
  };

  return (
    <>
      {!open && (
        <button
          type="button"
          title="Open sidebar"
          aria-label="Open sidebar"
          onClick={() => useAppStore.getState().setSidebarOpen(true)}
          className="fixed left-3 top-3 z-40 rounded-md border p-1.5"
          style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)', color: 'var(--color-text-secondary)' }}
        >
          <PanelLeft size={16} />
        </button>
      )}
      <aside
        data-testid="sidebar"
        data-open={open}
        aria-hidden={!open}
        inert={!open}
        className="fixed bottom-0 left-0 top-[3px] z-30 flex shrink-0 flex-col overflow-hidden backdrop-blur-md transition-[width] duration-200 md:relative md:top-0"
        style={{
          width: open ? 'var(--sidebar-width, 260px)' : 0,
          background: 'var(--color-sidebar)',
          borderRight: open ? '1px solid var(--color-border)' : 'none',
        }}
      >
        {drawn && (
          <div className="flex w-[var(--sidebar-width,260px)] min-h-0 flex-1 flex-col">
            <div className="flex items-center gap-1 px-2 py-2">
              <button
                type="button"
                title="Close sidebar"
                aria-label="Close sidebar"
                onClick={() => useAppStore.getState().toggleSidebar()}
                className="rounded-md p-1.5 hover:bg-[var(--color-bg-tertiary)]"
                style={{ color: 'var(--color-text-secondary)' }}
              >
                <PanelLeftClose size={16} />
              </button>
              <ThemeButton />
              <button
                type="button"
                onClick={newChat}
                className="ml-auto inline-flex items-center gap-1.5 rounded-md px-2.5 py-1.5 text-sm font-medium hover:bg-[var(--color-bg-tertiary)]"
                style={{ color: 'var(--color-text)' }}
              >
                <Plus size={15} />
                New chat
              </button>
            </div>
            <ModelButton />
            <div className="px-2 py-2">
              <input
                type="search"
                value={searchQuery}
                onChange={(event) => setSearchQuery(event.target.value)}
                placeholder="Search chats..."
                className="w-full rounded-md border px-2.5 py-1.5 text-sm outline-none focus:border-[var(--color-accent)]"
                style={{ background: 'var(--color-input-bg)', borderColor: 'var(--color-input-border)', color: 'var(--color-text)' }}
              />
            </div>
            <div className="min-h-0 flex-1 overflow-y-auto">
              <ConversationList searchQuery={searchQuery} />
            </div>
            <SidebarNav />
          </div>
        )}
      </aside>
    </>
  );
}
