export type ShortcutAction = 'toggle-palette' | 'toggle-system-panel' | 'new-chat';

/** Cmd or Ctrl plus the exact lower-case key; Shift changes the key and so never matches. */
export const shortcutKeys: Readonly<Record<string, ShortcutAction>> = {
  k: 'toggle-palette',
  i: 'toggle-system-panel',
  n: 'new-chat',
};

export interface ShortcutKeyEvent {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
}

export function shortcutFor(event: ShortcutKeyEvent): ShortcutAction | null {
  if (!event.metaKey && !event.ctrlKey) return null;
  return Object.hasOwn(shortcutKeys, event.key) ? (shortcutKeys[event.key] ?? null) : null;
}
