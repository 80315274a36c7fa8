// "Store Text": paste text straight into memory. The server does not keep
// such text yet, so the card says so instead of reporting a success.
import { useState } from 'react';
import { FileText, Loader2 } from 'lucide-react';
import { storeMemory, storeMemoryAvailable } from '../../../lib/api';
import { inputClass, primaryButtonClass, secondaryText } from '../classes';
import { useCardAction } from '../use-card-action';
import { MemoryCard, OutcomeLine } from './MemoryCards';

export const STORE_UNAVAILABLE_TEXT = 'Storing text in memory is not available yet — nothing was stored.';

export function StoreTextCard({ onStored }: { onStored(): void }) {
  const [text, setText] = useState('');
  const { running, outcome, setOutcome, run: runAction } = useCardAction();

  const run = (): void => {
    setOutcome(null);
    if (!storeMemoryAvailable) {
      setOutcome({ ok: false, text: STORE_UNAVAILABLE_TEXT });
      return;
    }
    runAction(
      () => storeMemory(text.trim()).then(() => 'Stored successfully'),
      'Failed to store',
      () => {
        setText('');
        onStored();
      },
    );
  };

  return (
    <MemoryCard icon={FileText} title="Store Text">
      <p className={`mb-2 text-xs ${secondaryText}`}>Paste any text to add directly to your memory store.</p>
      <textarea
        className={`${inputClass} min-h-[80px] resize-y`}
        rows={4}
        placeholder="Paste or type content here..."
        aria-label="Paste or type content here..."
        value={text}
        onChange={(e) => setText(e.target.value)}
      />
      <button type="button" className={`${primaryButtonClass} mt-2 w-full`} disabled={running || text.trim() === ''} onClick={run}>
        {running ? (
          <>
            <Loader2 size={14} className="animate-spin" aria-hidden /> Storing...
          </>
        ) : (
          'Store'
        )}
      </button>
      <OutcomeLine outcome={outcome} />
    </MemoryCard>
  );
}
