// Coordinator mode: specialist agents answer in messages of their own, then
// the coordinator's analysis follows.
import { toast } from 'sonner';
import { coordinateAgents } from '../../../lib/api';
import { generateId, useAppStore } from '../../../store';
import {
  agentsText,
  cleanAgentText,
  displayName,
  isProcessingComplete,
  joinAgentChunk,
  parseCoordinatorResult,
} from './coordinator-result';
import { ERROR_TOAST_MS } from './send-research';
import type { SendSession } from './send-session';
import { coordinatorErrorText, quotedExcerpt } from './send-texts';

interface AgentState {
  buffer: string;
  messageId?: string;
}

export async function runCoordinatorPath(send: SendSession, context: string): Promise<void> {
  const store = () => useAppStore.getState();
  send.stream({
    isStreaming: true,
    phase: 'Coordinating with specialists...',
    elapsedMs: 0,
    activeToolCalls: [],
    content: '',
  });
  send.log('info', `Orvik: ${quotedExcerpt(send.text)}`);
  const ttftMs = send.elapsed();
  const agents = new Map<string, AgentState>();
  const agentOf = (name: string): AgentState => {
    let state = agents.get(name);
    if (!state) {
      state = { buffer: '' };
      agents.set(name, state);
    }
    return state;
  };

  try {
    const done = await coordinateAgents(send.text, context, (event) => {
      const e = event as Record<string, unknown>;
      const name = typeof e.agent === 'string' && e.agent !== '' ? e.agent : 'specialist';
      const shown = displayName(name);
      switch (e.type) {
        case 'status':
          send.stream({ phase: typeof e.message === 'string' && e.message !== '' ? e.message : 'Coordinating...' });
          break;
        case 'agent_start': {
          const id = generateId();
          agents.set(name, { buffer: '', messageId: id });
          store().addMessage(send.conversationId, {
            id,
            role: 'assistant',
            content: `🤔 ${shown} agent is thinking...`,
            timestamp: Date.now(),
          });
          send.stream({ phase: `🤔 ${shown} agent thinking...` });
          break;
        }
        case 'agent_chunk': {
          const agent = agentOf(name);
          agent.buffer = joinAgentChunk(agent.buffer, typeof e.chunk === 'string' ? e.chunk : '');
          send.stream({ phase: `💭 ${shown} agent thinking...` });
          break;
        }
        case 'agent_done': {
          const agent = agentOf(name);
          if (agent.buffer === '' && typeof e.preview === 'string' && e.preview !== '')
            agent.buffer = cleanAgentText(e.preview);
          if (agent.messageId) {
            store().updateMessage(
              send.conversationId,
              agent.messageId,
              `✓ ${shown} Agent\n\n${agent.buffer === '' ? '(No response)' : agent.buffer}`,
            );
          }
          send.stream({ phase: '' });
          break;
        }
        case 'agent_error': {
          const agent = agents.get(name);
          if (agent?.messageId) {
            store().updateMessage(
              send.conversationId,
              agent.messageId,
              `❌ ${shown} Agent\n\nEncountered an error while processing your request.`,
            );
          }
          send.stream({ phase: '' });
          break;
        }
        default:
          break;
      }
    });

    const result = parseCoordinatorResult(done);
    const used = agentsText(result.agentsUsed);
    send.log('info', `Orvik coordinated: ${used} in ${result.elapsedMs}ms`);
    const telemetry = {
      engine: 'quor-coordinator',
      model_id: `Orvik (${used})`,
      total_ms: result.elapsedMs,
      ttft_ms: ttftMs,
    };
    if (!isProcessingComplete(result.quorResponse) && result.quorResponse.trim() !== '') {
      store().addMessage(send.conversationId, {
        id: generateId(),
        role: 'assistant',
        content: `## 🎯 Analysis Results\n\n${result.quorResponse}`,
        timestamp: Date.now(),
        telemetry,
      });
      send.reply = 'Coordinator analysis complete';
    } else {
      send.reply = 'Coordination complete';
    }
    send.stream({ content: '', phase: '' });
  } catch (error) {
    console.error('[InputArea] Coordinator error:', error);
    const text = coordinatorErrorText(error);
    send.reply = `Error coordinating with Quor: ${text}`;
    send.stream({ content: send.reply, phase: '' });
    store().updateMessage(send.conversationId, send.replyId, send.reply);
    send.log('error', `Quor error: ${text}`);
    toast.error(text, { duration: ERROR_TOAST_MS });
  }
}
