import { describe, expect, it } from 'vitest';
import { shortcutFor } from './shortcuts';

describe('shortcutFor', () => {
  it.each([
    [{ key: 'k', metaKey: true, ctrlKey: false }, 'toggle-palette'],
    [{ key: 'k', metaKey: false, ctrlKey: true }, 'toggle-palette'],
    [{ key: 'i', metaKey: false, ctrlKey: true }, 'toggle-system-panel'],
    [{ key: 'n', metaKey: true, ctrlKey: false }, 'new-chat'],
    [{ key: 'n', metaKey: true, ctrlKey: true }, 'new-chat'],
    // Shift turns the key upper case, so Ctrl+Shift+K does nothing.
    [{ key: 'K', metaKey: false, ctrlKey: true }, null],
    [{ key: 'k', metaKey: false, ctrlKey: false }, null],
    [{ key: 'j', metaKey: false, ctrlKey: true }, null],
    [{ key: 'Control', metaKey: false, ctrlKey: true }, null],
    // Inherited object members are not shortcuts.
    [{ key: 'toString', metaKey: false, ctrlKey: true }, null],
  ])('%o -> %s', (event, action) => {
    expect(shortcutFor(event)).toBe(action);
  });
});
