// Fixed colours: the strip looks the same under the light and the dark theme.
import type { CSSProperties } from 'react';

const button: CSSProperties = { padding: '4px 14px', borderRadius: 4, fontSize: 12, cursor: 'pointer' };
const primaryBtn: CSSProperties = { ...button, border: 'none', background: '#89b4fa', color: '#1e1e2e', fontWeight: 600 };

export const updateBannerStyles = {
  banner: { padding: '10px 24px', background: '#181825', borderBottom: '1px solid #313244' },
  row: { display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 16, fontSize: 13 },
  actions: { display: 'flex', gap: 8, alignItems: 'center' },
  primaryBtn,
  successBtn: { ...primaryBtn, background: '#a6e3a1' },
  secondaryBtn: { ...button, border: '1px solid #45475a', background: 'transparent', color: '#a6adc8' },
  muteBtn: {
    padding: 0,
    border: 'none',
    background: 'transparent',
    color: '#585b70',
    fontSize: 11,
    textDecoration: 'underline',
    cursor: 'pointer',
  },
  progressBar: { flex: 1, maxWidth: 300, height: 6, background: '#313244', borderRadius: 3, overflow: 'hidden' },
  progressFill: { height: '100%', background: '#89b4fa', borderRadius: 3, transition: 'width 0.3s ease' },
} satisfies Record<string, CSSProperties>;
