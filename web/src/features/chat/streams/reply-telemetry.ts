// Telemetry stored on a reply: which engine answered and how fast.
import type { TokenUsage } from '../../../lib/records';
import type { MessageTelemetry } from '../../../store/types';

export type ReplyTelemetry = MessageTelemetry;

export type ReplyUsage = TokenUsage;

export interface Complexity {
  score?: number;
  tier?: string;
  suggested_max_tokens?: number;
}

const EXTRA_CLOUD_PREFIXES = ['MiniMax-', 'chatgpt-'];

export function engineOf(modelId: string, cloudPrefixes: readonly string[]): 'cloud' | 'ollama' {
  return [...cloudPrefixes, ...EXTRA_CLOUD_PREFIXES].some((p) => modelId.startsWith(p)) ? 'cloud' : 'ollama';
}

export interface StreamTimes {
  totalMs: number;
  ttftMs?: number;
}

export function streamTelemetry(
  modelId: string,
  cloudPrefixes: readonly string[],
  times: StreamTimes,
  usage?: ReplyUsage,
  complexity?: Complexity,
): ReplyTelemetry {
  const telemetry: ReplyTelemetry = {
    engine: engineOf(modelId, cloudPrefixes),
    model_id: modelId,
    total_ms: times.totalMs,
  };
  if (times.ttftMs !== undefined) telemetry.ttft_ms = times.ttftMs;
  const completion = usage?.completion_tokens;
  if (typeof completion === 'number' && completion !== 0) {
    telemetry.tokens_per_sec = completion / (times.totalMs / 1000);
  }
  if (complexity) {
    telemetry.complexity_score = complexity.score;
    telemetry.complexity_tier = complexity.tier;
    telemetry.suggested_max_tokens = complexity.suggested_max_tokens;
  }
  return telemetry;
}

/** Research "done" usage: missing counts are 0 and a missing total is their sum. */
export function researchUsage(raw: unknown): Required<ReplyUsage> | undefined {
  if (raw === null || typeof raw !== 'object') return undefined;
  const u = raw as ReplyUsage;
  const prompt = u.prompt_tokens ?? 0;
  const completion = u.completion_tokens ?? 0;
  return { prompt_tokens: prompt, completion_tokens: completion, total_tokens: u.total_tokens ?? prompt + completion };
}
