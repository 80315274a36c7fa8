// The stand-in and Chromium a test file shares: started once before its
// tests, stopped after them even when a start failed half-way.
import { afterAll, afterEach, beforeAll } from 'vitest';
import type { Browser, BrowserContext } from 'playwright-core';
import { closeContext, launchBrowser, newContext, type LaunchOptions, type PageOptions } from './browser';
import { Standin } from './standin';

export interface LiveServerAndBrowser {
  standin: Standin;
  browser: Browser;
}

/**
 * Registers the start and stop hooks in the calling `describe` block. The
 * members are set once `beforeAll` has run; read them inside tests and hooks.
 */
export function useStandinAndBrowser(
  env: Record<string, string> = {},
  browserArgs: string[] = [],
  launch: LaunchOptions = {},
): LiveServerAndBrowser {
  const live = {} as LiveServerAndBrowser;
  beforeAll(async () => {
    live.standin = await Standin.start(env);
    live.browser = await launchBrowser(browserArgs, launch);
  });
  afterAll(async () => {
    await live.browser?.close();
    await live.standin?.stop();
  });
  return live;
}

/**
 * Gives each test its own browser context, closed after the test; a stand-in
 * the test stopped is started again so the next test finds it answering.
 */
export function useContextPerTest(live: LiveServerAndBrowser): (options?: PageOptions) => Promise<BrowserContext> {
  let context: BrowserContext | undefined;
  afterEach(async () => {
    await closeContext(context);
    context = undefined;
    if (!live.standin.running) await live.standin.restart();
  });
  return async (options = {}) => {
    context = await newContext(live.browser, options);
    return context;
  };
}
