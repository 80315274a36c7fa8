// A stand-in for the desktop program's bridge object, injected before any page
// script runs. It has the real contract's shape (a frozen object with one
// `invoke` returning a promise) and answers the program's commands the way the
// program does, against the stand-in server; tests steer and read it through
// `window.__fakeBridge`.
import type { BrowserContext, Page } from 'playwright-core';

export type BootState = 'starting' | 'ready' | 'failed';

export interface FakeBridgeOptions {
  /** The answer of get_api_base (the stand-in's address). */
  apiBase: string;
  /** Keep get_api_base unanswered until the test calls `releaseApiBase`. */
  holdApiBase?: boolean;
  /** What get_backend_boot_status reports; changeable later with `setBootState`. */
  bootState?: BootState;
  /** A fixed answer of check_health instead of probing the stand-in; changeable later with `setHealth`. */
  health?: boolean;
  /** Fixed answers for further commands, by name. */
  answers?: Record<string, unknown>;
}

export interface BridgeCall {
  name: string;
  args: Record<string, unknown>;
}

function installInPage(options: FakeBridgeOptions): void {
  const calls: BridgeCall[] = [];
  let bootState: string = options.bootState ?? 'ready';
  let health: boolean | undefined = options.health;
  let releaseApiBase: () => void = () => {};
  const apiBaseReleased = options.holdApiBase
    ? new Promise<void>((resolve) => {
        releaseApiBase = resolve;
      })
    : Promise.resolve();
  const answers: Record<string, unknown> = { ...(options.answers ?? {}) };

  async function checkHealth(): Promise<boolean> {
    if (health !== undefined) return health;
    try {
      const response = await fetch(`${options.apiBase}/actuator/health`, { cache: 'no-store' });
      return response.ok;
    } catch {
      return false;
    }
  }

  async function answer(name: string): Promise<unknown> {
    switch (name) {
      case 'get_api_base':
        await apiBaseReleased;
        return options.apiBase;
      case 'check_health':
        return checkHealth();
      case 'get_backend_boot_status':
        return { state: bootState, message: null };
      default:
        if (Object.prototype.hasOwnProperty.call(answers, name)) return answers[name];
        throw `Command ${name} not found`;
    }
  }

  const bridge = Object.freeze({
    invoke(name: string, args?: Record<string, unknown>): Promise<unknown> {
      calls.push({ name, args: args ?? {} });
      return answer(name);
    },
  });
  Object.defineProperty(window, '__KAVELUND_BRIDGE__', { value: bridge, configurable: false });
  Object.defineProperty(window, '__fakeBridge', {
    value: Object.freeze({
      calls,
      releaseApiBase: () => releaseApiBase(),
      setBootState: (state: string) => {
        bootState = state;
      },
      setHealth: (value: boolean) => {
        health = value;
      },
      setAnswer: (name: string, value: unknown) => {
        answers[name] = value;
      },
    }),
  });
}

/** Injects the fake bridge into every page of the context (or one page) at document start. */
export async function installFakeBridge(target: BrowserContext | Page, options: FakeBridgeOptions): Promise<void> {
  await target.addInitScript(installInPage, options);
}

export async function bridgeCalls(page: Page): Promise<BridgeCall[]> {
  return page.evaluate(() => (window as unknown as { __fakeBridge: { calls: BridgeCall[] } }).__fakeBridge.calls);
}

export async function releaseApiBase(page: Page): Promise<void> {
  await page.evaluate(() => (window as unknown as { __fakeBridge: { releaseApiBase(): void } }).__fakeBridge.releaseApiBase());
}

export async function setHealth(page: Page, value: boolean): Promise<void> {
  await page.evaluate(
    (v) => (window as unknown as { __fakeBridge: { setHealth(v: boolean): void } }).__fakeBridge.setHealth(v),
    value,
  );
}

export async function setBootState(page: Page, state: BootState): Promise<void> {
  await page.evaluate(
    (s) => (window as unknown as { __fakeBridge: { setBootState(s: string): void } }).__fakeBridge.setBootState(s),
    state,
  );
}
