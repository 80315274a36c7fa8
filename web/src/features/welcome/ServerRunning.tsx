import { CircleCheck } from 'lucide-react';
import { StartChattingButton } from './StartChattingButton';

interface ServerRunningProps {
  onDismiss: () => void;
  /** Space between the notice and the button; the guide sets it tighter. */
  gap?: 'gap-3' | 'gap-4';
}

/** The server answered: say so and offer the way into the chat. */
export function ServerRunning({ onDismiss, gap = 'gap-4' }: ServerRunningProps) {
  return (
    <div className={`flex flex-col items-center ${gap}`}>
      <span className="inline-flex items-center gap-2 font-medium" style={{ color: 'var(--color-accent)' }}>
        <CircleCheck size={18} />
        Server is running
      </span>
      <StartChattingButton onDismiss={onDismiss} />
    </div>
  );
}
