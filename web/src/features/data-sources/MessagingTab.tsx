// The messaging tab waits for the assistant's agent, then shows its channels.
import { Loader2 } from 'lucide-react';
import { ChannelsTab } from './channels/ChannelsTab';
import { errorText, secondaryButtonClass, secondaryText } from './classes';
import type { ManagedAgentState } from './use-managed-agent';

export function MessagingTab({ agent }: { agent: ManagedAgentState }) {
  if (agent.agentId) return <ChannelsTab agentId={agent.agentId} />;
  if (agent.working) {
    return (
      <div className={`flex items-center gap-2 text-sm ${secondaryText}`}>
        <Loader2 size={14} className="animate-spin" aria-hidden />
        Setting up your assistant...
      </div>
    );
  }
  if (agent.failure) {
    return (
      <div className="flex items-center gap-3 text-sm">
        <span className={errorText} role="alert">
          Could not set up your assistant: {agent.failure}
        </span>
        <button type="button" className={`${secondaryButtonClass} shrink-0`} onClick={agent.retry}>
          Try again
        </button>
      </div>
    );
  }
  return null;
}
