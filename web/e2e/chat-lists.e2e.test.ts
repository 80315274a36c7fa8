// Lists in answers and agent cards show their markers: numbers (from the
// list's own start), and bullets that change with the nesting level, in
// both themes. Read from the computed styles and from the pixels drawn
// beside each item. KAV_SCREENSHOT_DIR keeps a picture of each message in each theme.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { settingsItem } from './support/browser';
import { screenshotCanvas } from './support/screenshot';
import { useChatSuite } from './chat-support';

const LISTS = [
  'Steps:',
  '1. Open the **settings**\n2. Pick a model\n3. Save\n4. Restart\n5. Check the log',
  'Later steps:',
  '5. Export the data\n6. Archive it',
  'Notes:',
  '- Fast\n  - Local\n    - Private\n    - Offline\n  - Cheap\n- Simple\n  1. one\n  2. two',
].join('\n\n');

const conversation = {
  version: 1,
  activeId: 'lists',
  conversations: {
    lists: {
      id: 'lists', title: 'Lists', createdAt: 1, updatedAt: 2, model: 'default',
      messages: [
        { id: 'q', role: 'user', content: 'How do I set it up?', timestamp: 1 },
        { id: 'answer', role: 'assistant', content: LISTS, timestamp: 2 },
        { id: 'card', role: 'assistant', content: `✓ Coder Agent\n\n${LISTS}`, timestamp: 3 },
      ],
    },
  },
};

interface Item {
  /** The list's marker style and the item's text. */
  type: string;
  text: string;
  /** The strip left of the item's text where its marker is drawn, in page pixels. */
  strip: { x: number; y: number; width: number; height: number };
}

/** Every list item of a message, with its marker style and where its marker goes. */
function itemsOf(page: Page, messageId: string): Promise<Item[]> {
  return page.evaluate((id) => {
    const prose = document.querySelector(`[data-message-id="${id}"] .prose`);
    return Array.from(prose?.querySelectorAll('li') ?? []).map((li) => {
      const box = li.getBoundingClientRect();
      const lineHeight = parseFloat(getComputedStyle(li).lineHeight);
      const list = li.parentElement!;
      return {
        type: `${list.tagName} ${getComputedStyle(li).listStyleType}${list.getAttribute('start') ? ` from ${list.getAttribute('start')}` : ''}`,
        text: Array.from(li.childNodes)
          .filter((node) => node.nodeName !== 'UL' && node.nodeName !== 'OL')
          .map((node) => node.textContent)
          .join('')
          .trim(),
        strip: { x: Math.round(box.left - 24), y: Math.round(box.top), width: 22, height: Math.round(lineHeight) },
      };
    });
  }, messageId);
}

/** Each strip's RGBA pixels, cut from one screenshot of the window and read back through a canvas. */
async function stripsOf(page: Page, strips: Array<Item['strip']>): Promise<number[][]> {
  const screenshot = await screenshotCanvas(page);
  try {
    return await screenshot.evaluate(
      (context, cuts) => cuts.map((cut) => [...context.getImageData(cut.x, cut.y, cut.width, cut.height).data]),
      strips,
    );
  } finally {
    await screenshot.dispose();
  }
}

/** Mean difference of two strips of the same size, 0 to 255. */
function difference(a: number[], b: number[]): number {
  let sum = 0;
  for (let i = 0; i < a.length; i++) if (i % 4 !== 3) sum += Math.abs((a[i] ?? 0) - (b[i] ?? 0));
  return sum / ((a.length * 3) / 4);
}

/** How far the strip's most distinct pixel stands from its first (the background). */
function inkOf(pixels: number[]): number {
  let most = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    const d = [0, 1, 2].reduce((s, c) => s + Math.abs((pixels[i + c] ?? 0) - (pixels[c] ?? 0)), 0) / 3;
    most = Math.max(most, d);
  }
  return most;
}

describe('lists in answers', () => {
  const { openChat } = useChatSuite();

  it.each(['light', 'dark'] as const)('number and bullet their items in the %s theme, in answers and agent cards', async (theme) => {
    const page = await openChat({ ...settingsItem({ theme }), 'Kavelund-conversations': JSON.stringify(conversation) });
    await page.locator('[data-message-id="card"] li').first().waitFor();
    const dir = process.env.KAV_SCREENSHOT_DIR;

    for (const id of ['answer', 'card']) {
      await page.locator(`[data-message-id="${id}"]`).evaluate((message) => message.scrollIntoView({ block: 'center' }));
      if (dir) await page.screenshot({ path: `${dir}/lists-${theme}-${id}.png` });
      const items = await itemsOf(page, id);
      expect(items.map((item) => `${item.type}: ${item.text}`)).toEqual([
        'OL decimal: Open the settings',
        'OL decimal: Pick a model',
        'OL decimal: Save',
        'OL decimal: Restart',
        'OL decimal: Check the log',
        'OL decimal from 5: Export the data',
        'OL decimal from 5: Archive it',
        'UL disc: Fast',
        'UL circle: Local',
        'UL square: Private',
        'UL square: Offline',
        'UL circle: Cheap',
        'UL disc: Simple',
        'OL decimal: one',
        'OL decimal: two',
      ]);
      // The lists keep their indent and spacing.
      const spacing = await page.evaluate((message) => {
        const list = document.querySelector(`[data-message-id="${message}"] .prose ol`)!;
        const style = getComputedStyle(list);
        const item = getComputedStyle(list.querySelector('li')!);
        return { indent: style.paddingLeft, below: style.marginBottom, between: item.marginBottom, size: style.fontSize };
      }, id);
      const em = parseFloat(spacing.size);
      expect([spacing.indent, spacing.below, spacing.between]).toEqual([`${1.5 * em}px`, `${0.75 * em}px`, `${0.25 * em}px`]);

      // Every item has a marker drawn beside it.
      const strips = await stripsOf(page, items.map((item) => item.strip));
      expect(strips.map(inkOf).filter((ink) => ink < 60)).toEqual([]);
      // The list that starts at 5 shows "5." first: the marker of the fifth step, not of the first.
      const [first, , , , fifth, fromFive] = strips as [number[], number[], number[], number[], number[], number[]];
      expect(difference(fromFive, fifth)).toBeLessThan(difference(fromFive, first) / 4);
    }
  }, 120_000);
});
