// Summary line and detail rows of a reply's telemetry footer.
import { formatDuration } from '../shared/format';
import type { ReplyTelemetry, ReplyUsage } from '../streams/reply-telemetry';

export interface FooterContent {
  summary: string;
  rows: Array<[label: string, value: string]>;
}

const present = (v: unknown): v is number | string => v !== undefined && v !== null;

export function telemetryFooter(
  usage: ReplyUsage | undefined,
  telemetry: ReplyTelemetry | undefined,
  research = false,
): FooterContent | undefined {
  const t = telemetry ?? {};
  const parts: string[] = [];
  if (research) parts.push('Deep Research');
  else {
    if (present(t.engine)) parts.push(String(t.engine));
    if (present(t.model_id)) parts.push(String(t.model_id));
  }
  if (present(t.complexity_tier)) parts.push(String(t.complexity_tier));
  if (present(t.total_ms) && t.total_ms !== 0) parts.push(formatDuration(t.total_ms));
  const prompt = usage?.prompt_tokens ?? 0;
  const completion = usage?.completion_tokens ?? 0;
  if (prompt !== 0 || completion !== 0) parts.push(`${prompt} input tokens`, `${completion} output tokens`);
  const total = usage?.total_tokens ?? 0;
  if (parts.length === 0 && total === 0) return undefined;

  const rows: FooterContent['rows'] = [];
  if (research) rows.push(['Mode', 'Deep Research']);
  else if (present(t.engine)) rows.push(['Engine', `${t.engine}${present(t.model_id) ? ` (${t.model_id})` : ''}`]);
  if (usage) {
    let tokens = `${completion} generated · ${prompt} prompt`;
    if (present(t.tokens_per_sec) && present(t.total_ms) && completion > 50) {
      const expected = Math.ceil((t.total_ms / 1000) * t.tokens_per_sec);
      if (completion > expected * 1.5) tokens += ` · ~${completion - expected} thinking`;
    }
    rows.push(['Tokens', tokens]);
  }
  if (present(t.complexity_tier))
    rows.push(['Complexity', `${t.complexity_tier} (${Number(t.complexity_score ?? 0).toFixed(2)})`]);
  if (present(t.suggested_max_tokens)) rows.push(['Token budget', String(t.suggested_max_tokens)]);
  if (present(t.tokens_per_sec) && t.tokens_per_sec !== 0)
    rows.push(['Speed', `${Math.round(t.tokens_per_sec)} tok/s`]);
  const latency = [
    present(t.ttft_ms) ? `TTFT ${formatDuration(t.ttft_ms)}` : undefined,
    present(t.total_ms) ? `Total ${formatDuration(t.total_ms)}` : undefined,
  ].filter(Boolean);
  if (latency.length > 0) rows.push(['Latency', latency.join(' · ')]);

  return { summary: parts.length > 0 ? parts.join(' - ') : `${total} tokens`, rows };
}
