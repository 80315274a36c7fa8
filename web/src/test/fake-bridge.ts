// A stand-in for the desktop program's injected bridge object, with the same
// shape: `invoke(name, args)` returning a promise. Handlers decide each
// command's answer; unknown commands reject with a string, as the program does.
import type { CommandArgs, KavelundBridge } from '../lib/bridge';

export type CommandHandler = (args: CommandArgs) => unknown;

export interface FakeBridge extends KavelundBridge {
  calls: Array<{ name: string; args: CommandArgs }>;
  remove(): void;
}

export function installFakeBridge(handlers: Record<string, CommandHandler> = {}): FakeBridge {
  const calls: FakeBridge['calls'] = [];
  const bridge: FakeBridge = {
    calls,
    invoke(name: string, args: CommandArgs = {}): Promise<unknown> {
      calls.push({ name, args });
      const handler = handlers[name];
      if (!handler) return Promise.reject(`Command ${name} not found`);
      try {
        return Promise.resolve(handler(args));
      } catch (error) {
        return Promise.reject(error instanceof Error ? error.message : String(error));
      }
    },
    remove() {
      delete window.__KAVELUND_BRIDGE__;
    },
  };
  window.__KAVELUND_BRIDGE__ = bridge;
  return bridge;
}
