// Text contrast as the reader sees it: every visible text's colour against
// the background painted behind it, both turned into sRGB by the browser
// itself (a 1×1 canvas takes any CSS colour, oklch included).
import type { Page } from 'playwright-core';

export interface LowContrastText {
  text: string;
  ratio: number;
  color: string;
  background: string;
}

/** The least contrast any visible text may have with what is behind it. */
export const MINIMUM_CONTRAST = 2;

/**
 * Texts on the page (or in the first element that `within` selects) whose
 * contrast with their background is below `minimum`.
 */
export function lowContrastTexts(page: Page, minimum: number, within = 'body'): Promise<LowContrastText[]> {
  return page.evaluate(([least, rootSelector]) => {
    const canvas = document.createElement('canvas');
    canvas.width = 1;
    canvas.height = 1;
    const paint = canvas.getContext('2d', { willReadFrequently: true });
    if (!paint) throw new Error('no 2d canvas');
    type Rgba = [number, number, number, number];
    const toRgba = (css: string): Rgba => {
      paint.clearRect(0, 0, 1, 1);
      paint.fillStyle = '#000';
      paint.fillStyle = css;
      paint.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = paint.getImageData(0, 0, 1, 1).data;
      return [r ?? 0, g ?? 0, b ?? 0, (a ?? 0) / 255];
    };
    const over = (top: Rgba, below: Rgba): Rgba => {
      const a = top[3];
      return [top[0] * a + below[0] * (1 - a), top[1] * a + below[1] * (1 - a), top[2] * a + below[2] * (1 - a), 1];
    };
    const luminance = ([r, g, b]: Rgba) => {
      const channel = (v: number) => {
        const c = v / 255;
        return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      };
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const contrast = (x: Rgba, y: Rgba) => {
      const [hi, lo] = [luminance(x), luminance(y)].sort((p, q) => q - p) as [number, number];
      return (hi + 0.05) / (lo + 0.05);
    };
    // The colour behind an element: its own and its ancestors' backgrounds,
    // stacked until one is opaque, over the page's canvas colour.
    const backgroundOf = (element: Element): Rgba => {
      const layers: Rgba[] = [];
      for (let node: Element | null = element; node; node = node.parentElement) {
        const layer = toRgba(getComputedStyle(node).backgroundColor);
        if (layer[3] > 0) layers.push(layer);
        if (layer[3] >= 1) break;
      }
      let colour: Rgba = [255, 255, 255, 1];
      if (layers.length === 0 || (layers[layers.length - 1]?.[3] ?? 0) < 1) {
        colour = over(toRgba(getComputedStyle(document.documentElement).backgroundColor), colour);
      }
      for (const layer of layers.reverse()) colour = over(layer, colour);
      return colour;
    };
    const opacityOf = (element: Element) => {
      let opacity = 1;
      for (let node: Element | null = element; node; node = node.parentElement) {
        opacity *= Number(getComputedStyle(node).opacity);
      }
      return opacity;
    };

    const found: Array<{ text: string; ratio: number; color: string; background: string }> = [];
    const root = document.querySelector(rootSelector);
    if (!root) throw new Error(`nothing matches ${rootSelector}`);
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    const seen = new Set<Element>();
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!element || seen.has(element) || (node.textContent ?? '').trim() === '') continue;
      seen.add(element);
      if (element.closest('[aria-hidden="true"], script, style, noscript, svg')) continue;
      // A disabled control is dimmed on purpose; contrast rules leave it out.
      if (element.closest(':disabled, [aria-disabled="true"]')) continue;
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      if (box.width === 0 || box.height === 0 || style.visibility !== 'visible') continue;
      if (box.bottom < 0 || box.right < 0 || box.top > innerHeight || box.left > innerWidth) continue;
      const background = backgroundOf(element);
      const text = toRgba(style.color);
      const ratio = contrast(over([text[0], text[1], text[2], text[3] * opacityOf(element)], background), background);
      if (ratio < least) {
        found.push({
          text: (node.textContent ?? '').trim().slice(0, 60),
          ratio: Math.round(ratio * 100) / 100,
          color: style.color,
          background: `rgb(${background.slice(0, 3).map(Math.round).join(' ')})`,
        });
      }
    }
    return found;
  }, [minimum, within] as const);
}
