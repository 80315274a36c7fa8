// Speech transcription and the speech service's health.
import { apiFetch, invokeWithApiUrl, isDesktopShell, messageOf, readDetail, readJson, statusError } from './core';

export async function transcribeAudio(audio: Blob, filename = 'recording.webm'): Promise<{ text: string }> {
  if (isDesktopShell()) {
    const audioData = Array.from(new Uint8Array(await audio.arrayBuffer()));
    try {
      return await invokeWithApiUrl<{ text: string }>('transcribe_audio', { audioData, filename });
    } catch (error) {
      throw new Error(messageOf(error) || 'Transcription failed');
    }
  }
  const recording = audio.type ? audio : new Blob([audio], { type: 'audio/webm' });
  const form = new FormData();
  form.append('file', recording, filename);
  const response = await apiFetch('/v1/speech/transcribe', { method: 'POST', body: form });
  if (!response.ok) {
    throw new Error((await readDetail(response)) ?? statusError('Transcription failed', response.status).message);
  }
  return readJson<{ text: string }>(response, 'Transcription failed');
}

export async function getSpeechHealth(): Promise<{ available: boolean }> {
  if (isDesktopShell()) {
    try {
      return await invokeWithApiUrl<{ available: boolean }>('speech_health');
    } catch {
      return { available: false };
    }
  }
  const response = await apiFetch('/v1/velmar/health');
  if (!response.ok) return { available: false };
  return readJson<{ available: boolean }>(response, 'Failed to fetch speech health');
}
