import { ArrowRight, MessageSquare } from 'lucide-react';
import { useNavigate } from 'react-router';

interface StartChattingButtonProps {
  onDismiss: () => void;
}

/** Marks the welcome page as seen and opens the chat. */
export function StartChattingButton({ onDismiss }: StartChattingButtonProps) {
  const navigate = useNavigate();
  return (
    <button
      type="button"
      onClick={() => {
        onDismiss();
        navigate('/');
      }}
      className="inline-flex items-center gap-2 rounded-lg px-5 py-2.5 text-sm font-medium hover:opacity-90"
      style={{ background: 'var(--color-accent)', color: 'var(--color-on-accent)' }}
    >
      <MessageSquare size={16} />
      Start Chatting
      <ArrowRight size={16} />
    </button>
  );
}
