// The lower part of the chat page: avatar, mode switches, sync hint and the
// message box with its send, stop and microphone buttons.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { Send, Square } from 'lucide-react';
import { toast } from 'sonner';
import { useAppStore } from '../../../store';
import { AvatarOrb, type AvatarState } from './AvatarOrb';
import { MicButton, micDisabledReason } from '../voice/MicButton';
import { ModeToggles } from './ModeToggles';
import { analyzePastedScreenshot } from '../voice/screenshot';
import { PICK_MODEL, sendMessage } from './send-message';
import { ERROR_TOAST_MS } from '../streams/send-research';
import { stopCurrentSend } from '../streams/send-session';
import { SyncIndicator } from './SyncIndicator';
import { useSpeech } from '../voice/use-speech';

const MAX_BOX_HEIGHT = 200;

function placeholderOf(coordinator: boolean, model: string): string {
  if (coordinator) return 'Message Quor...';
  return model ? 'Message Kavelund...' : 'Pick a model first (⌘K)...';
}

function sendTitleOf(coordinator: boolean, model: string): string {
  if (coordinator) return 'Send to Quor';
  return model ? 'Send message' : PICK_MODEL;
}

export function InputArea() {
  const selectedModel = useAppStore((s) => s.selectedModel);
  const streaming = useAppStore((s) => s.streamState.isStreaming);
  const speechEnabled = useAppStore((s) => s.settings.speechEnabled);
  const streamingEnabled = useAppStore((s) => s.settings.streamingEnabled);
  const modelLoading = useAppStore((s) => s.modelLoading);
  const deepResearch = useAppStore((s) => s.deepResearch);
  const [coordinator, setCoordinator] = useState(true);
  const [text, setText] = useState('');
  const box = useRef<HTMLTextAreaElement>(null);
  const speech = useSpeech();

  useEffect(() => {
    if (speech.error) toast.error(speech.error, { duration: ERROR_TOAST_MS });
  }, [speech.error]);

  // A new model ends the running reply like Stop does.
  const shownModel = useRef(selectedModel);
  useEffect(() => {
    if (shownModel.current === selectedModel) return;
    shownModel.current = selectedModel;
    if (useAppStore.getState().streamState.isStreaming) stopCurrentSend();
  }, [selectedModel]);

  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    element.style.height = 'auto';
    element.style.height = `${Math.min(element.scrollHeight, MAX_BOX_HEIGHT)}px`;
  }, [text]);

  const send = () => {
    const running = sendMessage(text, coordinator);
    if (!running) return;
    setText('');
    running.catch((error: unknown) => console.error('[InputArea] Send failed:', error));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      send();
    }
  };

  const onMic = () => {
    if (speech.state === 'recording') {
      speech
        .stopRecording()
        .then((transcript) => {
          if (transcript !== '') setText((old) => (old === '' ? transcript : `${old} ${transcript}`));
        })
        .catch(() => undefined);
    } else {
      void speech.startRecording();
    }
  };

  const avatar: AvatarState = streaming
    ? 'thinking'
    : speech.isRecording
      ? 'listening'
      : speech.isTranscribing
        ? 'thinking'
        : 'idle';
  const blank = text.trim() === '';
  const sendDisabled = blank || modelLoading || (!coordinator && !selectedModel);
  const reason = micDisabledReason(speechEnabled, speech.available);

  return (
    <div className="mx-auto flex w-full max-w-[var(--chat-max-width)] flex-col gap-2 px-4 pb-3">
      <div className="flex justify-center">
        <AvatarOrb state={avatar} />
      </div>
      <ModeToggles
        coordinator={coordinator}
        streaming={streamingEnabled}
        deepResearch={deepResearch}
        busy={streaming}
        onCoordinator={() => setCoordinator(!coordinator)}
        onStreaming={() => useAppStore.getState().updateSettings({ streamingEnabled: !streamingEnabled })}
        onDeepResearch={() => useAppStore.getState().setDeepResearch(!deepResearch)}
      />
      <SyncIndicator deepResearch={deepResearch} />
      <div className="flex items-end gap-2 rounded-2xl border border-[var(--color-input-border)] bg-[var(--color-input-bg)] px-3 py-2 shadow-[var(--shadow-sm)]">
        <textarea
          ref={box}
          rows={1}
          value={text}
          placeholder={placeholderOf(coordinator, selectedModel)}
          disabled={streaming || modelLoading}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={onKeyDown}
          onPaste={(e) => analyzePastedScreenshot(e, setText)}
          className="max-h-[200px] flex-1 resize-none overflow-y-auto bg-transparent py-1.5 text-sm outline-none"
        />
        {streaming ? (
          <button
            type="button"
            title="Stop generating"
            onClick={stopCurrentSend}
            className="flex h-8 w-8 items-center justify-center rounded-lg bg-[var(--color-error)] text-white"
          >
            <Square size={14} />
          </button>
        ) : (
          <>
            {!coordinator && (
              <MicButton state={speech.state} onClick={onMic} disabled={reason !== undefined} reason={reason} />
            )}
            <button
              type="button"
              title={sendTitleOf(coordinator, selectedModel)}
              disabled={sendDisabled}
              onClick={send}
              className={`flex h-8 w-8 items-center justify-center rounded-lg ${
                blank
                  ? 'bg-[var(--color-bg-tertiary)] text-[var(--color-text-tertiary)]'
                  : 'bg-[var(--color-accent)] text-white'
              }`}
            >
              <Send size={14} />
            </button>
          </>
        )}
      </div>
      <div className="text-center text-[11px] text-[var(--color-text-tertiary)]">
        <kbd className="rounded border border-[var(--color-border)] px-1">Enter</kbd> to send ·{' '}
        <kbd className="rounded border border-[var(--color-border)] px-1">Shift+Enter</kbd> for new line
      </div>
    </div>
  );
}
