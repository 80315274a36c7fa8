// The avatar's pulse, drawn cheaply from pre-painted glows, looks like the
// pulse it stands for: the disc's own keyframes with their box shadows,
// drop shadows and brightness, drawn beside it in the same page and held at
// the same moments. Compared by the light of every pixel around the orb.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { newContext, startupPageSeen } from './support/browser';
import { screenshotCanvas } from './support/screenshot';
import { useStandinAndBrowser } from './support/suite';

const REST_SHADOW = '0 0 30px #0d5a99, 0 0 60px #09f, 0 0 100px #0d5a9999, inset 0 0 30px #ffffff26, inset -10px -10px 30px #00000080';

// The pulse as the design draws it: every glow a shadow or a filter.
const DRAWN_PULSE = `
.drawn-pulse {
  width: 100%; height: 100%; border-radius: 50%; overflow: hidden;
  display: flex; align-items: center; justify-content: center;
  background: radial-gradient(circle at 35% 35%, #2a9eff, #1a7fd9, #0d5a99 30%, #0a3d7a, #001f3f 70%, #000a1f);
  box-shadow: ${REST_SHADOW};
  animation: drawn-pulse 3s ease-in-out infinite;
}
@keyframes drawn-pulse {
  0%, 100% {
    transform: scale(1);
    filter: brightness(1) drop-shadow(0 0 20px #0099FF) drop-shadow(0 0 40px #0099FF);
    box-shadow: ${REST_SHADOW};
  }
  25%, 75% {
    transform: scale(1.03);
    filter: brightness(1.1) drop-shadow(0 0 30px #0099FF) drop-shadow(0 0 50px #0099FF);
    box-shadow: 0 0 40px #09f, 0 0 80px #09f, 0 0 120px #0099ffb3, inset 0 0 40px #ffffff40, inset -10px -10px 30px #00000080;
  }
  50% {
    transform: scale(1.06);
    filter: brightness(1.2) drop-shadow(0 0 40px #0099FF) drop-shadow(0 0 70px #0099FF);
    box-shadow: 0 0 50px #09f, 0 0 100px #09f, 0 0 150px #09fc, inset 0 0 50px #ffffff4d, inset -10px -10px 30px #00000080;
  }
}`;

/** Wide enough for the whole glow at its peak. */
const CELL = 760;
const PULSE_MS = 3000;
/** The share of the drawn pulse's light by which ours may differ, at any moment. */
const TOLERANCE = 0.05;

/**
 * Two cells on the chat's dark background (the chat keeps it in both themes):
 * the drawn pulse on the left, a copy of the page's own idle orb on the right.
 */
async function stageBothOrbs(page: Page): Promise<void> {
  await page.evaluate(
    ([css, cell]) => {
      const style = document.head.appendChild(document.createElement('style'));
      style.textContent = css;
      const stage = document.createElement('div');
      stage.id = 'stage';
      stage.className = 'dark';
      stage.style.cssText = `position:fixed;inset:0 auto auto 0;width:${2 * cell}px;height:${cell}px;display:flex;z-index:1000;background:var(--color-bg)`;
      const drawn = document.createElement('div');
      drawn.className = 'avatar-orb';
      drawn.innerHTML = '<div class="drawn-pulse"><img src="/orvik.png" class="quor-image" alt=""></div><div class="orb-ring"></div>';
      const ours = document.querySelector('.avatar-idle')!.cloneNode(true) as HTMLElement;
      ours.querySelector('.orb-glow')?.remove();
      for (const orb of [drawn, ours]) {
        const cellBox = document.createElement('div');
        cellBox.style.cssText = `width:${cell}px;height:${cell}px;display:flex;align-items:center;justify-content:center`;
        cellBox.append(orb);
        stage.append(cellBox);
      }
      document.body.append(stage);
    },
    [DRAWN_PULSE, CELL] as const,
  );
  await page.evaluate(() => Promise.all(Array.from(document.querySelectorAll<HTMLImageElement>('#stage img')).map((img) => img.decode())));
}

/** Holds every animation of both orbs at the same moment, and waits until that is drawn. */
async function holdAt(page: Page, ms: number): Promise<void> {
  await page.evaluate((time) => {
    for (const animation of document.getElementById('stage')!.getAnimations({ subtree: true })) {
      animation.pause();
      animation.currentTime = time;
    }
  }, ms);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

interface Comparison {
  /** Sum of the per-pixel differences, as a share of the drawn pulse's light above the background. */
  difference: number;
  /** Our light over the drawn pulse's light. */
  brightness: number;
}

/** Compares the two cells of a screenshot of the stage, pixel by pixel, in the page. */
async function compareCells(page: Page): Promise<Comparison> {
  const screenshot = await screenshotCanvas(page, { x: 0, y: 0, width: 2 * CELL, height: CELL });
  try {
    return await screenshot.evaluate((context, cell) => {
      const { data, width } = context.getImageData(0, 0, context.canvas.width, context.canvas.height);
      const background = [data[0]!, data[1]!, data[2]!];
      let difference = 0;
      let drawnLight = 0;
      let ourLight = 0;
      for (let y = 0; y < cell; y++) {
        for (let x = 0; x < cell; x++) {
          const left = (y * width + x) * 4;
          const right = left + cell * 4;
          for (let c = 0; c < 3; c++) {
            difference += Math.abs(data[left + c]! - data[right + c]!);
            drawnLight += data[left + c]! - background[c]!;
            ourLight += data[right + c]! - background[c]!;
          }
        }
      }
      return { difference: difference / drawnLight, brightness: ourLight / drawnLight };
    }, CELL);
  } finally {
    await screenshot.dispose();
  }
}

describe("the avatar's glow", () => {
  const live = useStandinAndBrowser();

  it('stays within a few percent of the drawn pulse at every moment of it', async () => {
    const context = await newContext(live.browser, {
      viewport: { width: 2 * CELL, height: CELL },
      storage: { origin: live.standin.baseUrl, items: startupPageSeen },
    });
    try {
      const page = await context.newPage();
      await page.goto(`${live.standin.baseUrl}/`);
      await page.locator('.avatar-idle').waitFor();
      await stageBothOrbs(page);
      const moments: Record<string, Comparison> = {};
      // Rest, an eighth, a quarter, three eighths and the peak; the way back mirrors them.
      for (const phase of [0, 0.125, 0.25, 0.375, 0.5]) {
        await holdAt(page, phase * PULSE_MS);
        moments[phase] = await compareCells(page);
      }
      console.log(
        Object.entries(moments)
          .map(([phase, m]) => `phase ${phase}: differs by ${(m.difference * 100).toFixed(1)} %, brightness ${m.brightness.toFixed(3)}`)
          .join('\n'),
      );
      for (const m of Object.values(moments)) {
        expect(m.difference).toBeLessThan(TOLERANCE);
        expect(Math.abs(m.brightness - 1)).toBeLessThan(TOLERANCE);
      }
    } finally {
      await context.close();
    }
    // Five screenshots of a wide window, each read pixel by pixel: minutes on a busy machine.
  }, 240_000);
});
