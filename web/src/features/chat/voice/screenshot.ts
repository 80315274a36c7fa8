// A pasted screenshot goes to the local server for analysis; the answer
// replaces the text of the box, ready to be sent.
import type { ClipboardEvent } from 'react';
import { toast } from 'sonner';
import { readJson, resolveApiBase, serverFetch } from '../../../lib/api';

const TOAST_ID = 'screenshot-analysis';
const TIME_LIMIT_MS = 150_000;
const PROMPT = 'Analyze this screenshot and suggest improvements';

interface AnalysisAnswer {
  status?: string;
  analysis?: string;
  suggestions?: string[];
  error?: string;
}

export function analysisText(answer: AnalysisAnswer): string {
  let text = `Screenshot Analysis:\n${answer.analysis ?? ''}`;
  const suggestions = answer.suggestions ?? [];
  if (suggestions.length > 0) text += `\n\nSuggestions:\n${suggestions.map((s, i) => `${i + 1}. ${s}`).join('\n')}`;
  return text;
}

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('Failed to read image'));
    reader.readAsDataURL(file);
  });
}

async function analyse(dataUrl: string, setText: (text: string) => void): Promise<void> {
  toast.loading('Analyzing screenshot (this may take up to 2 minutes)...', { id: TOAST_ID, duration: Infinity });
  try {
    const response = await serverFetch(`${resolveApiBase()}/v1/analyze-screenshot`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ image_base64: dataUrl, prompt: PROMPT, context: '' }),
      signal: AbortSignal.timeout(TIME_LIMIT_MS),
    });
    if (!response.ok) throw new Error(`Analysis failed: ${response.status}`);
    const answer = await readJson<AnalysisAnswer>(response, 'Analysis failed');
    console.log('[Paste] Full response:', answer);
    toast.dismiss(TOAST_ID);
    if (answer.status === 'completed') {
      setText(analysisText(answer));
      toast.success('Screenshot analyzed - ready to send!');
    } else {
      toast.error(answer.error || 'Analysis failed');
    }
  } catch (error) {
    toast.dismiss(TOAST_ID);
    toast.error((error instanceof Error ? error.message : '') || 'Failed to analyze screenshot');
    console.error('[Paste Analysis] Error:', error);
  }
}

/** Paste handler of the text box: a paste without an image goes on as usual. */
export function analyzePastedScreenshot(
  event: ClipboardEvent<HTMLTextAreaElement>,
  setText: (text: string) => void,
): void {
  const items = Array.from(event.clipboardData?.items ?? []);
  const image = items.find((item) => item.kind === 'file' && item.type.startsWith('image/'));
  if (!image) return;
  event.preventDefault();
  const file = image.getAsFile();
  if (!file) return;
  readAsDataUrl(file)
    .then((dataUrl) => analyse(dataUrl, setText))
    .catch((error: unknown) => {
      toast.error((error instanceof Error ? error.message : '') || 'Failed to analyze screenshot');
      console.error('[Paste Analysis] Error:', error);
    });
}
