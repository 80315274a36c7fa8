// The avatar and the window backdrop keep their animations and timings while
// being drawn cheaply: glows cross-fade as pre-painted layers, the grid moves
// in whole-pixel steps. Read from the computed styles of a live page.
import { afterEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { newContext, startupPageSeen } from './support/browser';
import { useStandinAndBrowser } from './support/suite';
import { sse } from './chat-support';

interface Timing {
  name: string;
  duration: string;
  timing: string;
  /** The animation runs on the engine's clock, or on the page's coarse clock and has moved on. */
  running: boolean;
}

/** The animation on an element (or one of its pseudo-elements), and whether it runs. */
function timingOf(page: Page, selector: string, pseudo: '' | '::before' | '::after' = ''): Promise<Timing> {
  return page.evaluate(
    async ([sel, pseudoElement]) => {
      const element = document.querySelector(sel);
      if (!element) throw new Error(`no element ${sel}`);
      const style = getComputedStyle(element, pseudoElement || null);
      const name = style.animationName;
      const animation = document
        .getAnimations()
        .find(
          (a) =>
            a instanceof CSSAnimation &&
            a.animationName === name &&
            (a.effect as KeyframeEffect).target === element &&
            ((a.effect as KeyframeEffect).pseudoElement ?? '') === pseudoElement,
        );
      let running = animation?.playState === 'running';
      if (animation && !running) {
        // The paced clock may wait up to 2.5 s between pictures on a busy machine.
        const before = Number(animation.currentTime);
        for (let waited = 0; waited < 4000 && !running; waited += 100) {
          await new Promise((resolve) => setTimeout(resolve, 100));
          running = Number(animation.currentTime) > before;
        }
      }
      return { name, duration: style.animationDuration, timing: style.animationTimingFunction, running };
    },
    [selector, pseudo] as const,
  );
}

describe('avatar and backdrop animations', () => {
  const live = useStandinAndBrowser();
  afterEach(() => live.standin.resetRoutes());

  /** The next answer starts and stays open, so the avatar keeps "thinking" while it is read. */
  async function thinkOn(page: Page) {
    await live.standin.scriptRoute({
      method: 'POST',
      path: '/v1/agents/coordinate',
      status: 200,
      chunks: [[0, sse({ type: 'status', message: 'Coordinating specialists...' })]],
      hold: true,
    });
    await page.getByRole('textbox').first().fill('Tell me a story');
    await page.keyboard.press('Enter');
    await page.locator('.avatar-thinking').waitFor();
  }

  async function openChat(reducedMotion: 'reduce' | 'no-preference' = 'no-preference', firstStartPrompt = false) {
    const context = await newContext(live.browser, {
      reducedMotion,
      firstStartPrompt,
      storage: { origin: live.standin.baseUrl, items: startupPageSeen },
    });
    const page = await context.newPage();
    await page.goto(`${live.standin.baseUrl}/`);
    await page.locator('.avatar-idle').waitFor();
    return { context, page };
  }

  it('runs the idle orb and the drifting grid with their durations', async () => {
    const { context, page } = await openChat();
    try {
      expect(await timingOf(page, '.orb-inner')).toMatchObject({ name: 'pulse-strong', duration: '3s', running: true });
      // The glows at rest, at a quarter and at the peak pulse with the disc.
      for (const aura of ['.orb-auras', '.orb-aura-rest', '.orb-aura-quarter', '.orb-aura-peak']) {
        expect(await timingOf(page, aura)).toMatchObject({ duration: '3s', running: true });
      }
      expect(await timingOf(page, '.hud-backdrop', '::before')).toMatchObject({
        name: 'hud-grid-drift',
        duration: '60s',
        running: true,
      });
      // The grid moves one whole pixel at a time: 48 steps over its 48 px.
      expect((await timingOf(page, '.hud-backdrop', '::before')).timing).toMatch(/^steps\(48/);
    } finally {
      await context.close();
    }
  });

  it('speeds the orb up, spins the ring, breathes the glow and the activity bar and flashes the bolts while thinking', async () => {
    // The answer stays open until the page closes: every animation is read while it comes.
    await live.standin.scriptRoute({ method: 'POST', path: '/v1/agents/coordinate', status: 200, hold: true });
    const { context, page } = await openChat();
    try {
      await thinkOn(page);
      expect(await timingOf(page, '.orb-inner')).toMatchObject({ name: 'pulse-strong', duration: '1.4s', running: true });
      expect(await timingOf(page, '.orb-aura-peak')).toMatchObject({ duration: '1.4s', running: true });
      expect(await timingOf(page, '.orb-ring')).toMatchObject({ name: 'orb-spin', duration: '3s', running: true });
      expect(await timingOf(page, '.orb-glow.active', '::after')).toMatchObject({
        name: 'glow-pulse',
        duration: '2s',
        running: true,
      });
      // The activity bar along the top edge breathes while the answer comes.
      expect(await timingOf(page, '[data-testid="hud-bar"]')).toMatchObject({
        name: 'pulse-glow',
        duration: '2s',
        running: true,
      });
      const bolts = await page.evaluate(() =>
        [...document.querySelectorAll('.orb-lightning .bolt')].map((b) => {
          const s = getComputedStyle(b);
          return `${s.animationName} ${s.animationDuration} ${s.animationDelay}`;
        }),
      );
      expect(bolts).toEqual([
        'bolt-flash 1.3s 0s',
        'bolt-flash 1.3s 0.22s',
        'bolt-flash 1.3s 0.44s',
        'bolt-flash 1.3s 0.6s',
        'bolt-flash 1.3s 0.11s',
      ]);
    } finally {
      await context.close();
      await live.standin.resetRoutes();
    }
  });

  it('keeps the orb thinking while its window is visible but not focused, and holds only the idle pulse then', async () => {
    const { context, page } = await openChat();
    try {
      // The page's window has the focus only while it is in front, as on a desktop.
      const session = await context.newCDPSession(page);
      await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
      const other = await context.newPage();
      const unfocused = async () => {
        await other.bringToFront();
        expect(await page.evaluate(() => [document.hasFocus(), document.visibilityState])).toEqual([false, 'visible']);
      };
      await unfocused();
      expect(await timingOf(page, '.orb-inner')).toMatchObject({ name: 'pulse-strong', running: false });

      await page.bringToFront();
      await thinkOn(page);
      await unfocused();
      expect(await timingOf(page, '.orb-inner')).toMatchObject({ name: 'pulse-strong', duration: '1.4s', running: true });
      expect(await timingOf(page, '.orb-ring')).toMatchObject({ name: 'orb-spin', running: true });
      expect(await timingOf(page, '.orb-glow.active', '::after')).toMatchObject({ name: 'glow-pulse', running: true });
      expect(await timingOf(page, '.orb-lightning .bolt-1')).toMatchObject({ name: 'bolt-flash', running: true });
    } finally {
      await context.close();
    }
  });

  it('holds the grid still when the user prefers reduced motion, and keeps the orb moving', async () => {
    const { context, page } = await openChat('reduce');
    try {
      expect((await timingOf(page, '.hud-backdrop', '::before')).name).toBe('none');
      expect(await timingOf(page, '.orb-inner')).toMatchObject({ name: 'pulse-strong', running: true });
    } finally {
      await context.close();
    }
  });

  it('blurs the page behind the savings prompt and holds its animations still until the prompt closes', async () => {
    const { context, page } = await openChat('no-preference', true);
    try {
      const dialog = page.getByRole('dialog', { name: 'Share Your Savings' });
      await dialog.waitFor();
      const filters = () =>
        page.evaluate(() => ({
          layer: getComputedStyle(document.querySelector('[data-page-layer]')!).filter,
          overlay: getComputedStyle(document.querySelector('[data-modal-overlay]') ?? document.body).backdropFilter,
        }));
      expect(await filters()).toEqual({ layer: 'blur(8px)', overlay: 'none' });
      expect(await timingOf(page, '.orb-inner')).toMatchObject({ name: 'pulse-strong', running: false });
      expect(await timingOf(page, '.orb-aura-peak')).toMatchObject({ running: false });
      expect(await timingOf(page, '.hud-backdrop', '::before')).toMatchObject({ name: 'hud-grid-drift', running: false });

      await dialog.getByRole('button', { name: 'No Thanks' }).click();
      await dialog.waitFor({ state: 'detached' });
      expect((await filters()).layer).toBe('none');
      expect(await timingOf(page, '.orb-inner')).toMatchObject({ name: 'pulse-strong', duration: '3s', running: true });
      expect(await timingOf(page, '.hud-backdrop', '::before')).toMatchObject({ running: true });
    } finally {
      await context.close();
    }
  });
});
