// One send from start to ending. Every write of a send names its own
// conversation and reply by id, and only the send that currently owns the
// shared stream state may change it: an older send that runs on after Stop
// (a coordinator send cannot be cancelled) must not reset or overwrite the
// stream state of the send that followed it.
import { useAppStore } from '../../../store';
import { writeReply, type ReplyPatch } from './reply-writer';
import { createWriteThrottle, type WriteThrottle } from './write-throttle';

export type SendMode = 'coordinator' | 'research' | 'chat';
type StreamPatch = Parameters<ReturnType<typeof useAppStore.getState>['setStreamState']>[0];

let nextSendId = 1;
let owner: SendSession | null = null;

export class SendSession {
  readonly id = nextSendId++;
  readonly controller = new AbortController();
  readonly throttle: WriteThrottle;
  readonly startTime: number;
  reply = '';
  private timer: ReturnType<typeof setInterval> | undefined;

  constructor(
    readonly mode: SendMode,
    readonly conversationId: string,
    readonly replyId: string,
    readonly text: string,
    readonly model: string,
    private readonly now: () => number = () => Date.now(),
  ) {
    this.throttle = createWriteThrottle(now);
    this.startTime = now();
    owner = this;
    this.timer = setInterval(() => this.stream({ elapsedMs: this.now() - this.startTime }), 100);
  }

  elapsed(): number {
    return this.now() - this.startTime;
  }

  /** True while this send owns the input's stream state. */
  get active(): boolean {
    return owner === this;
  }

  stream(patch: StreamPatch): void {
    if (this.active) useAppStore.getState().setStreamState(patch);
  }

  write(patch: ReplyPatch): void {
    writeReply(this.conversationId, this.replyId, patch);
  }

  /**
   * A throttled write of streamed text: made only when due, and timed up to
   * the end of the redraw it causes (the store's subscribers run in a
   * microtask, before the timer fires).
   */
  writeThrottled(patch: ReplyPatch): void {
    if (!this.throttle.due()) return;
    const started = performance.now();
    this.write(patch);
    setTimeout(() => this.throttle.wrote(performance.now() - started), 0);
  }

  log(level: 'info' | 'error', message: string, category: 'chat' | 'tool' | 'model' = 'chat'): void {
    useAppStore.getState().addLogEntry({ timestamp: Date.now(), level, category, message });
  }

  /** Stop: the stream state goes idle at once; the send itself ends on its own. */
  detach(): void {
    this.stopTimer();
    if (owner === this) {
      owner = null;
      useAppStore.getState().resetStream();
    }
  }

  /** The ending's last steps: idle again, unless a newer send took over meanwhile. */
  finish(): void {
    this.detach();
  }

  private stopTimer(): void {
    if (this.timer !== undefined) clearInterval(this.timer);
    this.timer = undefined;
  }
}

/** The send that currently owns the stream state, if any. */
export function currentSend(): SendSession | null {
  return owner;
}

/** Stop button and model change: cancel what can be cancelled and free the input. */
export function stopCurrentSend(): void {
  const send = owner;
  if (!send) {
    useAppStore.getState().resetStream();
    return;
  }
  send.controller.abort();
  send.detach();
}
