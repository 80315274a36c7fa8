// Which conversation the message list shows, and its messages. Opening
// another conversation is drawn in the background, in slices between frames,
// instead of in one long task; changes to the open one are drawn at once: a
// background copy would fall behind the store, and while a reply streams it
// would be drawn again from the start with every frame's update, so the reply
// would not show.
//
// While another conversation is being drawn, the list goes on showing the one
// it showed last, as it was last drawn. The background copy can be older than
// that (it trails the drawing while a reply streams), and a reply just ended
// would show an earlier, shorter text until the switch is done.
import { useDeferredValue, useLayoutEffect, useRef } from 'react';
import { useAppStore, type ChatMessage } from '../../../store';

interface Shown {
  activeId: string | null;
  messages: ChatMessage[];
}

export function useShownMessages(): Shown {
  const storeId = useAppStore((s) => s.activeId);
  const storeMessages = useAppStore((s) => s.messages);
  const activeId = useDeferredValue(storeId);
  const deferredMessages = useDeferredValue(storeMessages);
  const drawn = useRef<Shown>({ activeId: null, messages: [] });
  const open = activeId === storeId;
  useLayoutEffect(() => {
    if (open) drawn.current = { activeId, messages: storeMessages };
  });
  if (open) return { activeId, messages: storeMessages };
  // Read from what was committed, so a render that is thrown away changes nothing.
  return { activeId, messages: drawn.current.activeId === activeId ? drawn.current.messages : deferredMessages };
}
