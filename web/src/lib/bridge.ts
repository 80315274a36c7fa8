// The one gateway to the desktop program's command bridge.
//
// The program injects a frozen `window.__KAVELUND_BRIDGE__` with one method,
// `invoke(name, args)`, into the main frame before any page script runs. A
// plain web page never has it. Every command call of the page goes through
// this module; nothing else reads the global.
//
// `invoke` resolves with the command's JSON answer or rejects with the
// command's error text (a string). Each call settles exactly once.

export type CommandArgs = Record<string, unknown>;

export interface KavelundBridge {
  invoke(name: string, args?: CommandArgs): Promise<unknown>;
}

declare global {
  interface Window {
    __KAVELUND_BRIDGE__?: KavelundBridge;
  }
}

function currentBridge(): KavelundBridge | undefined {
  if (typeof window === 'undefined') return undefined;
  const bridge = window.__KAVELUND_BRIDGE__;
  return bridge ? bridge : undefined;
}

/** True when the page runs inside the desktop window. Tested afresh at every call. */
export function hasBridge(): boolean {
  return currentBridge() !== undefined;
}

/** Calls an application command (`get_api_base`) or a plug-in command (`plugin:shell|open`). */
export function invokeCommand<T = unknown>(name: string, args: CommandArgs = {}): Promise<T> {
  const bridge = currentBridge();
  if (!bridge) {
    return Promise.reject(new Error(`Command ${name} needs the desktop window`));
  }
  try {
    return bridge.invoke(name, args) as Promise<T>;
  } catch (error) {
    // A bridge that throws instead of rejecting must not break the caller's promise chain.
    return Promise.reject(error);
  }
}

/** The bridge's name for a plug-in command. */
export function pluginCommandName(plugin: string, command: string): string {
  return `plugin:${plugin}|${command}`;
}

/**
 * A progress channel for a command: its `{__channel: id}` marker travels in
 * the command's arguments, and messages the program posts for that id reach
 * `onMessage` until the channel is closed.
 */
export interface Channel {
  readonly marker: { __channel: number };
  close(): void;
}

const channels = new Map<number, (message: unknown) => void>();
let nextChannelId = 1;

export function openChannel(onMessage: (message: unknown) => void): Channel {
  const id = nextChannelId++;
  channels.set(id, onMessage);
  return { marker: { __channel: id }, close: () => channels.delete(id) };
}

/** Hands a message posted by the program to its channel; unknown ids are dropped. */
export function deliverChannelMessage(id: number, message: unknown): void {
  channels.get(id)?.(message);
}
