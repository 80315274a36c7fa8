// Records the microphone in the page and has the local server transcribe it.
// The recorder and the microphone are released when the input goes away.
import { useCallback, useEffect, useRef, useState } from 'react';
import { getSpeechHealth, transcribeAudio } from '../../../lib/api';

export type RecordingState = 'idle' | 'recording' | 'transcribing';

export const NOT_RECORDING = 'Not recording';

export interface Speech {
  state: RecordingState;
  error: string | null;
  available: boolean;
  startRecording: () => Promise<void>;
  /** The transcript; the empty text when transcription failed (the error says why). */
  stopRecording: () => Promise<string>;
  isRecording: boolean;
  isTranscribing: boolean;
}

function releaseStream(stream: MediaStream | null): void {
  stream?.getTracks().forEach((track) => track.stop());
}

export function useSpeech(): Speech {
  const [state, setState] = useState<RecordingState>('idle');
  const [error, setError] = useState<string | null>(null);
  const [available, setAvailable] = useState(false);
  const recorder = useRef<MediaRecorder | null>(null);
  const stream = useRef<MediaStream | null>(null);
  const pieces = useRef<Blob[]>([]);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    getSpeechHealth()
      .then((answer) => {
        console.log('[useSpeech] Health check:', answer);
        if (mounted.current) setAvailable(answer?.available === true);
      })
      .catch((cause: unknown) => console.warn('[useSpeech] Health check failed:', cause));
    return () => {
      mounted.current = false;
      const active = recorder.current;
      recorder.current = null;
      if (active && active.state !== 'inactive') {
        active.onstop = null;
        active.ondataavailable = null;
        active.stop();
      }
      releaseStream(stream.current);
      stream.current = null;
      pieces.current = [];
    };
  }, []);

  const startRecording = useCallback(async () => {
    setError(null);
    if (!navigator.mediaDevices?.getUserMedia) {
      const text = 'Microphone not supported in this browser';
      console.error('[useSpeech]', text);
      setError(text);
      return;
    }
    let microphone: MediaStream;
    try {
      microphone = await navigator.mediaDevices.getUserMedia({ audio: true });
    } catch (cause) {
      const text = 'Microphone access denied';
      console.error('[useSpeech]', text, cause);
      setError(text);
      setState('idle');
      return;
    }
    if (!mounted.current) {
      releaseStream(microphone);
      return;
    }
    try {
      const media = new MediaRecorder(microphone);
      pieces.current = [];
      media.ondataavailable = (event) => {
        if (event.data.size > 0) pieces.current.push(event.data);
      };
      media.start();
      stream.current = microphone;
      recorder.current = media;
      setState('recording');
      console.log('[useSpeech] Recording started');
    } catch (cause) {
      releaseStream(microphone);
      const text = cause instanceof Error ? cause.message : String(cause);
      console.error('[useSpeech]', text, cause);
      setError(text);
      setState('idle');
    }
  }, []);

  const stopRecording = useCallback(async (): Promise<string> => {
    const media = recorder.current;
    if (!media || media.state !== 'recording') {
      console.warn('[useSpeech]', NOT_RECORDING);
      throw new Error(NOT_RECORDING);
    }
    await new Promise<void>((resolve) => {
      media.onstop = () => resolve();
      media.stop();
    });
    recorder.current = null;
    setState('transcribing');
    console.log('[useSpeech] Recording stopped, transcribing...');
    releaseStream(stream.current);
    stream.current = null;
    const audio = new Blob(pieces.current, { type: media.mimeType || 'audio/webm' });
    pieces.current = [];
    console.log('[useSpeech] Using backend transcription');
    try {
      const { text } = await transcribeAudio(audio, 'recording.webm');
      if (mounted.current) setState('idle');
      console.log('[useSpeech] Transcription result:', text);
      return typeof text === 'string' ? text : '';
    } catch (cause) {
      const text = (cause instanceof Error ? cause.message : String(cause ?? '')) || 'Transcription failed';
      console.error('[useSpeech] Transcription error:', text);
      if (mounted.current) {
        setState('idle');
        setError(text);
      }
      // No stand-in text: a failed transcription inserts nothing.
      return '';
    }
  }, []);

  return {
    state,
    error,
    available,
    startRecording,
    stopRecording,
    isRecording: state === 'recording',
    isTranscribing: state === 'transcribing',
  };
}
