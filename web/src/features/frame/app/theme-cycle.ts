export type ThemeSetting = 'light' | 'dark' | 'system';

const nextThemes: Record<ThemeSetting, ThemeSetting> = { light: 'dark', dark: 'system', system: 'light' };

/** The theme button walks light -> dark -> system -> light; unknown values start over at light. */
export function nextTheme(theme: string): ThemeSetting {
  return Object.hasOwn(nextThemes, theme) ? nextThemes[theme as ThemeSetting] : 'light';
}
