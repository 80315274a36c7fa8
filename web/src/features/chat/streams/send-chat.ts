// Chat mode: a plain model chat whose stream carries tool calls, completion
// chunks, usage and a complexity estimate.
import { cloudModelPrefixes } from '../../../lib/api';
import { streamChat } from './chat-requests';
import { readConversation } from './reply-writer';
import type { Complexity, ReplyUsage } from './reply-telemetry';
import { streamTelemetry } from './reply-telemetry';
import type { SendSession } from './send-session';
import { quotedExcerpt } from './send-texts';
import { closeToolCall, openToolCall, type ToolCallEntry } from './tool-calls';
import { generateId, useAppStore } from '../../../store';

function parseData(data: string): Record<string, unknown> | undefined {
  try {
    const value: unknown = JSON.parse(data);
    return value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : undefined;
  } catch {
    return undefined;
  }
}

export interface ChatOutcome {
  toolCalls: ToolCallEntry[];
  usage?: ReplyUsage;
  complexity?: Complexity;
  ttftMs?: number;
}

export async function runChatPath(send: SendSession, outcome: ChatOutcome): Promise<void> {
  const messages = (readConversation(send.conversationId)?.messages ?? []).map((m) => ({
    role: m.role,
    content: m.content,
  }));
  send.stream({ isStreaming: true, phase: 'Generating...', elapsedMs: 0, activeToolCalls: [], content: '' });
  send.log('info', `Request: ${quotedExcerpt(send.text)} - ${send.model}`);
  const { temperature, maxTokens } = useAppStore.getState().settings;
  const body = { model: send.model, messages, stream: true as const, temperature, max_tokens: maxTokens };

  for await (const item of streamChat(body, send.controller.signal)) {
    switch (item.event) {
      case 'agent_turn_start':
        send.stream({ phase: 'Agent thinking...' });
        break;
      case 'inference_start':
        send.stream({ phase: 'Generating...' });
        send.log('info', `Generating with ${send.model}...`);
        break;
      case 'tool_call_start': {
        const data = parseData(item.data);
        if (!data) break;
        const call = openToolCall(generateId(), data);
        outcome.toolCalls = [...outcome.toolCalls, call];
        send.stream({ phase: `Calling ${call.tool}...`, activeToolCalls: [...outcome.toolCalls] });
        send.write({ content: send.reply, toolCalls: outcome.toolCalls });
        send.log('info', `Calling ${call.tool}(${call.arguments})`, 'tool');
        break;
      }
      case 'tool_call_end': {
        const data = parseData(item.data);
        if (!data) break;
        outcome.toolCalls = closeToolCall(outcome.toolCalls, data);
        send.stream({ phase: 'Generating...', activeToolCalls: [...outcome.toolCalls] });
        send.write({ content: send.reply, toolCalls: outcome.toolCalls });
        break;
      }
      default: {
        const data = parseData(item.data);
        if (!data) break;
        if (data.usage !== undefined) outcome.usage = data.usage as ReplyUsage;
        if (data.complexity !== undefined) outcome.complexity = data.complexity as Complexity;
        const piece = (data.choices as Array<{ delta?: { content?: unknown } }> | undefined)?.[0]?.delta?.content;
        if (typeof piece !== 'string' || piece === '') break;
        if (outcome.ttftMs === undefined) outcome.ttftMs = send.elapsed();
        send.reply += piece;
        send.show({
          content: send.reply,
          ...(outcome.toolCalls.length > 0 ? { toolCalls: outcome.toolCalls } : {}),
        });
      }
    }
  }
}

export function chatTelemetry(send: SendSession, outcome: ChatOutcome) {
  return streamTelemetry(
    send.model,
    cloudModelPrefixes,
    { totalMs: send.elapsed(), ttftMs: outcome.ttftMs },
    outcome.usage,
    outcome.complexity,
  );
}
