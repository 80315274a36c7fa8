// The savings leaderboard sign-up: a name and an address, or a way out.
import { useEffect, useState, type ComponentType } from 'react';
import { Cpu, DollarSign, Lock, Trophy, X, Zap } from 'lucide-react';
import { useAppStore } from '../../store';
import { OptInForm } from './OptInForm';
import type { OptInAnswer } from './opt-in-rules';

interface OptInModalProps {
  onClose: () => void;
}

const POINTS: ReadonlyArray<{ icon: ComponentType<{ size?: number }>; text: string }> = [
  { icon: Lock, text: 'Private — no IP or hardware info shared publicly' },
  { icon: Zap, text: 'Track energy savings from local inference' },
  { icon: DollarSign, text: 'See how much you save vs cloud providers' },
  { icon: Cpu, text: 'Measure FLOPs and request efficiency' },
];

function JoinedView({ onDone, onOptOut }: { onDone: () => void; onOptOut: () => void }) {
  return (
    <div className="flex flex-col items-center gap-3">
      <div className="flex items-center gap-2 rounded-full bg-[var(--color-accent-subtle)] px-4 py-2 text-sm font-medium text-[var(--color-accent)]">
        <Trophy size={16} />
        You're on the leaderboard!
      </div>
      <div className="flex w-full gap-2">
        <button
          type="button"
          onClick={onDone}
          className="flex-1 rounded-lg bg-[var(--color-accent)] px-4 py-2.5 text-sm font-semibold text-[var(--color-on-accent)] hover:bg-[var(--color-accent-hover)]"
        >
          Done
        </button>
        <button
          type="button"
          onClick={onOptOut}
          className="flex-1 rounded-lg border border-[var(--color-border)] px-4 py-2.5 text-sm text-[var(--color-text-secondary)] hover:bg-[var(--color-bg-secondary)] hover:text-[var(--color-text)]"
        >
          Opt Out
        </button>
      </div>
    </div>
  );
}

/** Each opening starts from the stored choice: joined users see the joined view. */
export function OptInModal({ onClose }: OptInModalProps) {
  const [initial] = useState(() => {
    const s = useAppStore.getState();
    return { name: s.optInDisplayName, email: s.optInEmail, joined: s.optInEnabled };
  });
  const [joined, setJoined] = useState(initial.joined);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [onClose]);

  const join = ({ displayName, email }: OptInAnswer) => {
    useAppStore.getState().setOptIn(true, displayName, email);
    // A choice the storage refused is not shown as taken.
    setJoined(useAppStore.getState().optInEnabled);
  };
  const optOut = () => {
    useAppStore.getState().setOptIn(false, '', '');
    setJoined(false);
    onClose();
  };

  return (
    // The 8 px blur of the page behind is drawn on the page layers (modal.css).
    <div
      data-modal-overlay
      className="fixed inset-0 z-[60] flex items-center justify-center bg-black/40 p-4"
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="optin-title"
        className="relative max-h-full w-full max-w-[28rem] overflow-y-auto rounded-2xl border border-[var(--color-border)] bg-[var(--color-surface)] p-6 text-[var(--color-text)] shadow-[0_24px_80px_rgba(0,0,0,0.25)]"
      >
        <img src="/kavelund-32x32.png" alt="Kavelund" width={20} height={20} className="absolute left-4 top-4 opacity-80" />
        <button
          type="button"
          aria-label="Close"
          onClick={onClose}
          className="absolute right-3 top-3 rounded-md p-1.5 text-[var(--color-text-secondary)] hover:bg-[var(--color-bg-secondary)]"
        >
          <X size={16} />
        </button>
        <div className="mb-5 flex flex-col items-center text-center">
          <div className="mb-4 flex h-14 w-14 items-center justify-center rounded-2xl bg-gradient-to-br from-[var(--color-accent)] to-[var(--color-accent-purple)] text-white">
            <Trophy size={28} />
          </div>
          <h2 id="optin-title" className="mb-2 text-xl font-semibold">
            Share Your Savings
          </h2>
          <p className="text-sm text-[var(--color-text-secondary)]">
            Opt in to privately share your energy, dollar, FLOPs, and request savings for the chance to win a Mac
            Mini!
          </p>
        </div>
        <ul className="mb-5 flex flex-col gap-2.5">
          {POINTS.map(({ icon: Icon, text }) => (
            <li key={text} className="flex items-center gap-3 text-sm text-[var(--color-text)]">
              <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-[var(--color-accent-subtle)] text-[var(--color-accent)]">
                <Icon size={14} />
              </span>
              {text}
            </li>
          ))}
        </ul>
        {joined ? (
          <JoinedView onDone={onClose} onOptOut={optOut} />
        ) : (
          <OptInForm initialName={initial.name} initialEmail={initial.email} onJoin={join} onDecline={onClose} />
        )}
      </div>
    </div>
  );
}
