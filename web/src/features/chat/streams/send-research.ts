// Deep Research mode: search steps with numbered sources, then a streamed synthesis.
import { toast } from 'sonner';
import { generateId, useAppStore } from '../../../store';
import { streamResearch } from './chat-requests';
import { researchUsage, type ReplyUsage } from './reply-telemetry';
import {
  addSources,
  completeLatestPending,
  sortedSources,
  traceFromSearchCall,
  type ResearchSourceEntry,
  type ResearchTraceEntry,
} from './research-state';
import type { SendSession } from './send-session';
import { quotedExcerpt } from './send-texts';

export const ERROR_TOAST_MS = 8000;
const LIVE_ENERGY_LINGER_MS = 1500;

export interface ResearchOutcome {
  traces: ResearchTraceEntry[];
  sources: Map<number, ResearchSourceEntry>;
  usage?: Required<ReplyUsage>;
  ttftMs?: number;
}

export async function runResearchPath(send: SendSession, outcome: ResearchOutcome): Promise<void> {
  send.stream({ isStreaming: true, phase: 'Researching...', elapsedMs: 0, activeToolCalls: [], content: '' });
  send.log('info', `Research: ${quotedExcerpt(send.text)}`);
  const writeTraceState = () =>
    send.write({
      content: send.reply,
      researchTraces: outcome.traces,
      researchSources: sortedSources(outcome.sources),
    });

  for await (const event of streamResearch(send.text, send.controller.signal)) {
    const e = event as Record<string, unknown>;
    switch (e.type) {
      case 'search_call': {
        const trace = traceFromSearchCall(generateId(), e);
        outcome.traces = [...outcome.traces, trace];
        send.stream({ phase: `Searching: ${trace.query}` });
        writeTraceState();
        break;
      }
      case 'search_result':
        outcome.traces = completeLatestPending(outcome.traces, e);
        addSources(outcome.sources, e.sources);
        writeTraceState();
        break;
      case 'synthesis':
        if (outcome.ttftMs === undefined) outcome.ttftMs = send.elapsed();
        send.reply += typeof e.text === 'string' ? e.text : '';
        send.show({
          content: send.reply,
          researchTraces: outcome.traces,
          researchSources: sortedSources(outcome.sources),
        });
        break;
      case 'system_metrics':
        useAppStore
          .getState()
          .setLiveEnergy({
            power_w: e.power_w as number,
            energy_j: e.energy_j as number,
            duration_s: e.duration_s as number,
          });
        break;
      case 'error': {
        const message =
          typeof e.message === 'string' && e.message !== '' ? e.message : 'Research failed (no detail provided)';
        send.reply =
          send.reply === '' ? `**Research failed:** ${message}` : `${send.reply}\n\n**Research stopped:** ${message}`;
        send.stream({ content: send.reply, phase: '' });
        send.log('error', `Deep Research error: ${message}`);
        toast.error(message, { duration: ERROR_TOAST_MS });
        break;
      }
      case 'done': {
        const usage = e.usage !== undefined && e.usage !== null ? researchUsage(e.usage) : undefined;
        if (usage) {
          outcome.usage = usage;
          useAppStore.getState().incrementSavings(usage);
        }
        setTimeout(() => useAppStore.getState().setLiveEnergy(null), LIVE_ENERGY_LINGER_MS);
        return;
      }
      default:
        break;
    }
  }
}
