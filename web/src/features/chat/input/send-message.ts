// A send from the chat input: records the user's message and a reply
// placeholder, runs the request of the chosen mode and always ends it.
import { toast } from 'sonner';
import { getSavings } from '../../../lib/api';
import { generateId, useAppStore } from '../../../store';
import { checkDigestAudio } from '../streams/digest';
import { chatTelemetry, runChatPath, type ChatOutcome } from '../streams/send-chat';
import { runCoordinatorPath } from '../streams/send-coordinator';
import { runResearchPath, type ResearchOutcome } from '../streams/send-research';
import { SendSession, type SendMode } from '../streams/send-session';
import type { ReplyPatch } from '../streams/reply-writer';
import { coordinatorContext, failedReply, finalReply } from '../streams/send-texts';
import { sortedSources } from '../streams/research-state';
import { streamTelemetry } from '../streams/reply-telemetry';
import { cloudModelPrefixes } from '../../../lib/api';

export const PICK_MODEL = 'Pick a model first (⌘K)';

function modeOf(coordinator: boolean): SendMode {
  if (coordinator) return 'coordinator';
  return useAppStore.getState().deepResearch ? 'research' : 'chat';
}

/** The open conversation, or a new one when none is open (or the open id names none). */
function targetConversation(mode: SendMode): string {
  const state = useAppStore.getState();
  if (state.activeId !== null && state.conversations.some((c) => c.id === state.activeId)) return state.activeId;
  return state.createConversation(mode === 'coordinator' ? 'Orvik' : state.selectedModel);
}

/**
 * Starts a send. Answers null when nothing was sent (blank text, a send still
 * streaming, no model, storage refusing the message), so the caller keeps its
 * text; else the running send.
 */
export function sendMessage(rawText: string, coordinator: boolean): Promise<void> | null {
  const text = rawText.trim();
  const state = useAppStore.getState();
  if (text === '' || state.streamState.isStreaming) return null;
  if (!coordinator && !state.selectedModel) {
    toast.error(PICK_MODEL);
    return null;
  }
  const mode = modeOf(coordinator);
  const conversationId = targetConversation(mode);
  // A message storage refused is not sent: its words stay in the input, and
  // the store has already told the user why.
  if (conversationId === '') return null;
  const context = coordinatorContext(useAppStore.getState().messages);
  const question = { id: generateId(), role: 'user' as const, content: text, timestamp: Date.now() };
  const replyId = generateId();
  const placeholder = {
    id: replyId,
    role: 'assistant' as const,
    content: '',
    timestamp: Date.now(),
    ...(mode === 'chat' ? {} : { isResearch: mode === 'research' }),
  };
  // One write for both: each whole-document write costs as much as the history is long.
  if (!useAppStore.getState().addMessages(conversationId, [question, placeholder])) return null;
  const send = new SendSession(mode, conversationId, replyId, text, state.selectedModel);
  return run(send, context);
}

async function run(send: SendSession, context: string): Promise<void> {
  const chat: ChatOutcome = { toolCalls: [] };
  const research: ResearchOutcome = { traces: [], sources: new Map() };
  let completion: ReplyMembers | null = null;
  try {
    if (send.mode === 'coordinator') {
      await runCoordinatorPath(send, context);
    } else {
      if (send.mode === 'chat') await runChatPath(send, chat);
      else await runResearchPath(send, research);
      completion = await complete(send, chat, research);
    }
  } catch (error) {
    const ending = failedReply(send.reply, error);
    send.reply = ending.reply;
    if (ending.logMessage) send.log('error', ending.logMessage);
    useAppStore.getState().setLiveEnergy(null);
  } finally {
    ending(send, completion ?? {});
  }
  // A completed chat refreshes the savings totals once its reply is stored.
  if (send.mode === 'chat' && completion !== null) {
    getSavings()
      .then((savings) => useAppStore.getState().setSavings(savings))
      .catch(() => undefined);
  }
}

type ReplyMembers = Omit<ReplyPatch, 'content'>;

/** What a completed stream stores with the reply's text; written by the ending, in the same write. */
async function complete(send: SendSession, chat: ChatOutcome, research: ResearchOutcome): Promise<ReplyMembers> {
  const telemetry =
    send.mode === 'chat'
      ? chatTelemetry(send, chat)
      : streamTelemetry(
          send.model,
          cloudModelPrefixes,
          { totalMs: send.elapsed(), ttftMs: research.ttftMs },
          research.usage,
        );
  const audio = await checkDigestAudio();
  const usage = send.mode === 'chat' ? chat.usage : research.usage;
  return {
    ...(chat.toolCalls.length > 0 ? { toolCalls: chat.toolCalls } : {}),
    ...(usage ? { usage } : {}),
    telemetry,
    ...(audio ? { audio } : {}),
    ...(research.traces.length > 0 ? { researchTraces: research.traces } : {}),
    ...(research.sources.size > 0 ? { researchSources: sortedSources(research.sources) } : {}),
  };
}

/**
 * Runs whatever happened before: the reply gets its final text, with what a
 * completed stream adds, in one write (a stop or an error adds nothing), and
 * the input is freed.
 */
function ending(send: SendSession, completion: ReplyMembers): void {
  send.reply = finalReply(send.reply);
  try {
    send.writeFinal({ ...completion, content: send.reply });
  } finally {
    send.finish();
    send.log('info', `Response: ${send.reply.length} chars`);
  }
}
