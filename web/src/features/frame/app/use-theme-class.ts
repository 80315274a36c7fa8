import { useEffect } from 'react';
import { useAppStore } from '../../../store';

/** Mirrors the theme setting on the document element; "system" leaves the choice to the style sheet. */
export function useThemeClass(): void {
  const theme = useAppStore((s) => s.settings.theme);
  useEffect(() => {
    const root = document.documentElement;
    root.classList.remove('dark', 'light');
    if (theme === 'dark') root.classList.add('dark');
    else if (theme === 'light') root.classList.add('light');
  }, [theme]);
}
