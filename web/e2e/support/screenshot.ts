// A screenshot read back pixel by pixel in the page itself: a canvas there
// decodes it, so a test reads what it needs next to the page instead of
// carrying every pixel of a wide window over to the test.
import type { JSHandle, Page } from 'playwright-core';

export interface Clip {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * Takes a screenshot (of `clip`, or the whole window) and draws it on a canvas
 * in the page; read it with `getImageData` inside `handle.evaluate`, and
 * `dispose()` the handle once done.
 */
export async function screenshotCanvas(page: Page, clip?: Clip): Promise<JSHandle<OffscreenCanvasRenderingContext2D>> {
  const png = await page.screenshot(clip ? { clip } : {});
  return page.evaluateHandle(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2d context for the screenshot');
    context.drawImage(image, 0, 0);
    return context;
  }, png.toString('base64'));
}
