// Microphone button left of the send button; a disabled one says why on hover.
import { useState } from 'react';
import type { RecordingState } from './use-speech';

export type MicDisabledReason = 'not-enabled' | 'no-backend';

const REASON_TEXT: Record<MicDisabledReason, string> = {
  'not-enabled': 'Enable in Settings',
  'no-backend': 'Speech backend not configured',
};

export function micDisabledReason(speechEnabled: boolean, available: boolean): MicDisabledReason | undefined {
  if (!speechEnabled) return 'not-enabled';
  if (!available) return 'no-backend';
  return undefined;
}

interface MicButtonProps {
  state: RecordingState;
  onClick: () => void;
  disabled: boolean;
  reason?: MicDisabledReason;
}

function MicIcon({ transcribing }: { transcribing: boolean }) {
  if (transcribing) {
    return (
      <svg width="16" height="16" viewBox="0 0 16 16" aria-hidden="true" className="animate-spin">
        <circle
          cx="8"
          cy="8"
          r="6"
          fill="none"
          stroke="currentColor"
          strokeWidth="2"
          strokeDasharray="28"
          strokeDashoffset="10"
        />
      </svg>
    );
  }
  return (
    <svg
      width="16"
      height="16"
      viewBox="0 0 16 16"
      aria-hidden="true"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.5"
      strokeLinecap="round"
    >
      <rect x="5.5" y="1.5" width="5" height="8.5" rx="2.5" />
      <path d="M3 8a5 5 0 0 0 10 0M8 13v2M5.5 15h5" />
    </svg>
  );
}

export function MicButton({ state, onClick, disabled, reason }: MicButtonProps) {
  const [hover, setHover] = useState(false);
  const transcribing = state === 'transcribing';
  const off = disabled || transcribing;
  const recording = state === 'recording';
  const tooltip = reason ? REASON_TEXT[reason] : transcribing ? 'Transcribing...' : undefined;
  const colour = off
    ? 'cursor-default text-[var(--color-text-tertiary)] opacity-35'
    : recording
      ? 'cursor-pointer bg-[var(--color-error)] text-white'
      : 'cursor-pointer text-[var(--color-text-secondary)]';
  return (
    <span className="relative" onMouseEnter={() => setHover(true)} onMouseLeave={() => setHover(false)}>
      <button
        type="button"
        aria-label={recording ? 'Stop recording' : 'Start recording'}
        className={`flex h-8 w-8 items-center justify-center rounded-lg ${colour}`}
        style={recording ? { animation: 'pulse 1.5s ease-in-out infinite' } : undefined}
        disabled={off}
        onClick={onClick}
      >
        <MicIcon transcribing={transcribing} />
      </button>
      {hover && off && tooltip && (
        <span
          role="tooltip"
          className="pointer-events-none absolute bottom-full left-1/2 mb-1 -translate-x-1/2 whitespace-nowrap rounded bg-[var(--color-text)] px-2 py-1 text-xs text-[var(--color-bg)] shadow"
        >
          {tooltip}
        </span>
      )}
    </span>
  );
}
