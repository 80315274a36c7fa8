import { useCopyFeedback } from '../../../lib/use-copy-feedback';

/** Copies text and shows the check mark for a while either way: a refused clipboard is not worth a message in a reply. */
export function useCopied(): [boolean, (text: string) => void] {
  const [feedback, copy] = useCopyFeedback();
  return [feedback !== 'idle', copy];
}
