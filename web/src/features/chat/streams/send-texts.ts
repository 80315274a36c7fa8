// Fixed texts of a send: log excerpts, endings and the coordinator context.

export const NO_RESPONSE = 'No response was generated. Please try again.';
export const STOPPED = '(Generation stopped)';

/** The sent text in double quotes, cut at 80 UTF-16 units. */
export function quotedExcerpt(text: string): string {
  return `"${text.slice(0, 80)}${text.length > 80 ? '...' : ''}"`;
}

export function isAbortError(error: unknown): boolean {
  return (
    (error instanceof DOMException && error.name === 'AbortError') ||
    (error !== null && typeof error === 'object' && (error as { name?: unknown }).name === 'AbortError')
  );
}

export function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (error !== null && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return String(error);
}

export interface FailedEnding {
  reply: string;
  /** The log line for a real failure; none for a stop. */
  logMessage?: string;
}

/** The reply text after a failed chat or research stream. */
export function failedReply(reply: string, error: unknown): FailedEnding {
  if (isAbortError(error)) return { reply: reply === '' ? STOPPED : reply };
  const text = errorText(error);
  return { reply: reply === '' ? `Error: ${text}` : reply, logMessage: `Stream error: ${text}` };
}

export function finalReply(reply: string): string {
  return reply === '' ? NO_RESPONSE : reply;
}

export function coordinatorContext(messages: ReadonlyArray<{ role: string; content: string }>): string {
  return messages.map((m) => `${m.role === 'assistant' ? 'Assistant' : 'User'}: ${m.content}`).join('\n\n');
}

/** The coordinator's failure text: the answer's `error`, else the message, else the value itself. */
export function coordinatorErrorText(error: unknown): string {
  const data = (error as { response?: { data?: { error?: unknown } } } | null)?.response?.data;
  if (data && data.error !== undefined && data.error !== null) return String(data.error);
  if (error instanceof Error) return error.message;
  const message = (error as { message?: unknown } | null)?.message;
  if (typeof message === 'string' && message !== '') return message;
  return String(error);
}
