// Every screen readable in both themes: no visible text below 2:1 against
// what is painted behind it. A screenshot of each screen is kept in
// KAV_SCREENSHOT_DIR when that is set, for a look by eye.
import { describe, expect, it } from 'vitest';
import { newContext, settingsItem, startupPageSeen } from './support/browser';
import { lowContrastTexts, MINIMUM_CONTRAST } from './support/contrast';
import { useStandinAndBrowser } from './support/suite';

// A chat with the kinds of text an answer holds: paragraphs, a table, code.
const answered = {
  'Kavelund-conversations': JSON.stringify({
    version: 1,
    activeId: 'c1',
    conversations: {
      c1: {
        id: 'c1', title: 'Launch plan', createdAt: 1, updatedAt: 2, model: 'default',
        messages: [
          { id: 'u1', role: 'user', content: 'When is the launch?', timestamp: 1 },
          {
            id: 'a1', role: 'assistant', timestamp: 2,
            content: 'The launch is **next week**.\n\n| Step | Owner |\n| --- | --- |\n| Review | Ann |\n\n```js\nconst day = 3;\n```\n\nA closing paragraph.',
          },
        ],
      },
    },
  }),
};

const SCREENS: Array<[string, string, Record<string, string>]> = [
  ['chat-greeting', '/', {}],
  ['chat-answer', '/', answered],
  ['settings', '/settings', {}],
  ['dashboard', '/dashboard', {}],
  ['data-sources', '/data-sources', {}],
  ['agents', '/agents', {}],
  ['logs', '/logs', {}],
];

describe('text contrast', () => {
  const live = useStandinAndBrowser();

  it.each(SCREENS)('no text on the %s screen falls below 2:1 in either theme', async (name, path, items) => {
    const failures: Record<string, unknown> = {};
    for (const theme of ['light', 'dark'] as const) {
      const context = await newContext(live.browser, {
        colorScheme: theme,
        storage: { origin: live.standin.baseUrl, items: { ...startupPageSeen, ...settingsItem({ theme }), ...items } },
      });
      try {
        const page = await context.newPage();
        await page.goto(`${live.standin.baseUrl}${path}`);
        await page.getByRole('navigation').waitFor();
        // Let loading states and entrance animations settle before reading colours.
        await page.waitForTimeout(1_500);
        const dir = process.env.KAV_SCREENSHOT_DIR;
        if (dir) await page.screenshot({ path: `${dir}/${theme}-${name}.png` });
        const low = await lowContrastTexts(page, MINIMUM_CONTRAST);
        if (low.length > 0) failures[theme] = low;
      } finally {
        await context.close();
      }
    }
    expect(failures).toEqual({});
  }, 120_000);
});
