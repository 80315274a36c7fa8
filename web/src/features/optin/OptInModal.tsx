import { LaterScreen } from '../placeholders/LaterScreen';

interface OptInModalProps {
  onClose: () => void;
}

/** Stands in for the savings leaderboard opt-in until a later version brings it. */
export function OptInModal({ onClose }: OptInModalProps) {
  return (
    <div className="fixed inset-0 z-[60] flex items-center justify-center bg-black/40" onClick={onClose}>
      <div
        role="dialog"
        aria-label="Savings leaderboard"
        className="w-[min(28rem,90vw)] rounded-xl border"
        style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)' }}
      >
        <LaterScreen title="Savings leaderboard" summary="Share what running locally saves you, if you choose to." />
      </div>
    </div>
  );
}
