// What a key pressed in the palette's search field does: a pure step so the
// component only applies the outcome.

export type PaletteTab = 'installed' | 'catalogue' | 'cloud';

export interface PaletteKeyState {
  tab: PaletteTab;
  highlight: number;
  rowCount: number;
}

export interface PaletteKeyOutcome {
  highlight: number;
  /** `select` picks the row at `highlight`. */
  action: 'none' | 'close' | 'select';
  preventDefault: boolean;
}

export function paletteKey(key: string, { tab, highlight, rowCount }: PaletteKeyState): PaletteKeyOutcome {
  const last = Math.max(rowCount - 1, 0);
  // A list that shrank under the highlight selects its last row, never a missing one.
  const current = Math.min(Math.max(highlight, 0), last);
  switch (key) {
    case 'Escape':
      return { highlight: current, action: 'close', preventDefault: true };
    case 'ArrowDown':
      return { highlight: Math.min(current + 1, last), action: 'none', preventDefault: true };
    case 'ArrowUp':
      return { highlight: Math.max(current - 1, 0), action: 'none', preventDefault: true };
    case 'Enter':
      if (tab === 'installed' && rowCount > 0) return { highlight: current, action: 'select', preventDefault: true };
      return { highlight: current, action: 'none', preventDefault: false };
    default:
      return { highlight, action: 'none', preventDefault: false };
  }
}
