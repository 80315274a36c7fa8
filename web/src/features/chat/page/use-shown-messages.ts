// Which conversation the message list shows, and its messages. Opening
// another conversation is drawn in the background, in slices between frames,
// instead of in one long task; changes to the open one are drawn at once:
// while a reply streams, a background copy would be drawn again from the
// start with every frame's update, so the reply would not show.
//
// While another conversation is being drawn, the list goes on showing the one
// it leaves, as it was last drawn: a reply that has just ended there keeps
// its whole text until the switch is done.
import { useDeferredValue, useLayoutEffect, useRef } from 'react';
import { useAppStore, type ChatMessage } from '../../../store';

interface Shown {
  activeId: string | null;
  messages: ChatMessage[];
}

export function useShownMessages(): Shown {
  const storeId = useAppStore((s) => s.activeId);
  const storeMessages = useAppStore((s) => s.messages);
  // Only a render in the background moves this on, and there it is the open one.
  const activeId = useDeferredValue(storeId);
  const open = activeId === storeId;
  const drawn = useRef<Shown>({ activeId, messages: storeMessages });
  useLayoutEffect(() => {
    if (open) drawn.current = { activeId, messages: storeMessages };
  });
  // Read from what was committed, so a render that is thrown away changes nothing.
  return open ? { activeId, messages: storeMessages } : drawn.current;
}
