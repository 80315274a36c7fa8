// Card of one coordinator agent: a pulsing "Thinking..." placeholder while it
// works, its answer once it is done.
import { agentAnswerBody, agentName, isThinkingForm, repairAgentText } from './agent-text';
import { MessageMarkdown } from '../markdown/MessageMarkdown';

interface AgentMessageProps {
  content: string;
  thinking?: boolean;
}

export function AgentMessage({ content, thinking }: AgentMessageProps) {
  const name = agentName(content);
  if (isThinkingForm(content, thinking)) {
    return (
      <div
        className="animate-pulse rounded-lg border border-[var(--color-border)] bg-[var(--color-bg-secondary)] p-3"
        data-testid="agent-thinking"
      >
        <div className="text-sm font-semibold">🤔 {name} Agent</div>
        <div className="text-[13px] text-[var(--color-text-tertiary)]">Thinking...</div>
      </div>
    );
  }
  return (
    <div
      className="rounded-lg border border-[var(--color-border)] bg-[var(--color-bg-secondary)] p-4"
      data-testid="agent-answer"
    >
      <div className="mb-2 text-[13px] font-bold uppercase tracking-[0.5px] text-[var(--color-text-secondary)]">
        ✓ {name} Agent Response
      </div>
      <MessageMarkdown text={repairAgentText(agentAnswerBody(content))} variant="agent" />
    </div>
  );
}
