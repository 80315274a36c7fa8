import { startTransition, useEffect, useState } from 'react';
import { firstFrameDrawn, whenFirstFrameDrawn } from './first-frame';

/**
 * False while the page draws its first frame, then true: a part that waits
 * for it is drawn in a transition afterwards, which yields to typing.
 */
export function useFirstFrameDrawn(): boolean {
  const [drawn, setDrawn] = useState(firstFrameDrawn);
  useEffect(() => {
    if (drawn) return undefined;
    return whenFirstFrameDrawn(() => startTransition(() => setDrawn(true)));
  }, [drawn]);
  return drawn;
}
