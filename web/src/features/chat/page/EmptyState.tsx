// Greeting and two shortcuts shown in an empty conversation.
import { useNavigate } from 'react-router';
import { Database, MessageSquare, Sparkles } from 'lucide-react';
import { greeting } from './greeting';

const TAB_SWITCH_DELAY_MS = 100;

const shortcut =
  'flex items-center gap-2 rounded-lg border border-[var(--color-border)] bg-[var(--color-bg-secondary)] px-4 py-2.5 text-xs text-[var(--color-text-secondary)] hover:border-[var(--color-accent)]';

export function EmptyState() {
  const navigate = useNavigate();
  const openMessaging = () => {
    navigate('/data-sources');
    // Not cancelled when this page goes away: the event is meant for the page navigated to.
    setTimeout(() => window.dispatchEvent(new CustomEvent('switch-tab', { detail: 'messaging' })), TAB_SWITCH_DELAY_MS);
  };
  return (
    <div className="flex h-full flex-col items-center justify-center px-4" data-testid="empty-state">
      <div className="mb-4 flex h-12 w-12 items-center justify-center rounded-xl bg-[var(--color-accent-subtle)]">
        <Sparkles size={24} className="text-[var(--color-accent)]" />
      </div>
      <h2 className="text-[1.25rem] font-semibold">{greeting(new Date())}</h2>
      <p className="mb-6 mt-2 max-w-[24rem] text-center text-[0.875rem] text-[var(--color-text-secondary)]">
        Ask anything. Your AI runs locally — private, fast, and always available.
      </p>
      <div className="flex gap-3">
        <button type="button" className={shortcut} onClick={() => navigate('/data-sources')}>
          <Database size={14} className="text-[var(--color-accent)]" />
          Connect Data Sources
        </button>
        <button type="button" className={shortcut} onClick={openMessaging}>
          <MessageSquare size={14} className="text-[var(--color-accent)]" />
          Set Up Messaging Channels
        </button>
      </div>
    </div>
  );
}
