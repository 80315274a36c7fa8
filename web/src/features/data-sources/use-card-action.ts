// One request of a card at a time, with its success or failure line: each new
// request clears the last line; the button shows `running` meanwhile.
import { useCallback, useState } from 'react';
import { messageOf } from '../../lib/api';

export interface Outcome {
  ok: boolean;
  text: string;
}

export function useCardAction() {
  const [running, setRunning] = useState(false);
  const [outcome, setOutcome] = useState<Outcome | null>(null);

  /** `request` resolves with the success line; a failure without a message shows `fallback`. */
  const run = useCallback((request: () => Promise<string>, fallback: string, onSuccess: () => void) => {
    setRunning(true);
    setOutcome(null);
    request()
      .then(
        (line) => {
          setOutcome({ ok: true, text: line });
          onSuccess();
        },
        (error: unknown) => setOutcome({ ok: false, text: messageOf(error) || fallback }),
      )
      .finally(() => setRunning(false));
  }, []);

  return { running, outcome, setOutcome, run };
}
