// Which theme tokens apply: the stored setting sets a class on the root
// element before the first frame, and "system" follows the browser's colour
// scheme unless the class "light" overrides it.
import { describe, expect, it } from 'vitest';
import { newContext, settingsItem, startupPageSeen } from './support/browser';
import { useStandinAndBrowser } from './support/suite';

const LIGHT_BG = '#f9f9f9';
const DARK_BG = '#0a0a0b';

describe('theme tokens', () => {
  const live = useStandinAndBrowser();

  it.each([
    ['dark', 'light', 'dark', DARK_BG],
    ['system', 'dark', '', DARK_BG],
    ['light', 'dark', 'light', LIGHT_BG],
    ['system', 'light', '', LIGHT_BG],
  ] as const)('setting %s with a %s system scheme -> class "%s", background %s', async (theme, scheme, rootClass, bg) => {
    const context = await newContext(live.browser, {
      colorScheme: scheme,
      storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, ...settingsItem({ theme }) } },
    });
    try {
      const page = await context.newPage();
      await page.goto(`${live.standin.baseUrl}/`);
      await page.getByRole('navigation').waitFor();
      const seen = await page.evaluate(() => ({
        rootClass: document.documentElement.className,
        bg: getComputedStyle(document.documentElement).getPropertyValue('--color-bg').trim(),
      }));
      expect(seen).toEqual({ rootClass, bg });
    } finally {
      await context.close();
    }
  });

  it('cycles light, dark, system from the side bar and stores the choice', async () => {
    const context = await newContext(live.browser, {
      colorScheme: 'light',
      storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, ...settingsItem({ theme: 'light' }) } },
    });
    try {
      const page = await context.newPage();
      await page.goto(`${live.standin.baseUrl}/`);
      const steps: Array<[string, string]> = [
        ['Theme: light (click for dark)', 'dark'],
        ['Theme: dark (click for system)', ''],
        ['Theme: system (click for light)', 'light'],
      ];
      for (const [title, classAfter] of steps) {
        await page.getByTitle(title).click();
        await page.waitForFunction((c) => document.documentElement.className === c, classAfter);
      }
      const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('Kavelund-settings') ?? '{}').theme);
      expect(stored).toBe('light');
    } finally {
      await context.close();
    }
  });
});
