// One send from start to ending. Every write of a send names its own
// conversation and reply by id, and only the send that currently owns the
// shared stream state may change it: an older send that runs on after Stop
// (a coordinator send cannot be cancelled) must not reset or overwrite the
// stream state of the send that followed it.
import { useAppStore } from '../../../store';
import { liveText, liveTextStored, setLiveText } from './live-reply';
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
  private frame: (() => void) | undefined;
  /** The newest text's patch while a throttled write waits for its own task. */
  private pendingWrite: ReplyPatch | undefined;
  private writeTask: ReturnType<typeof setTimeout> | undefined;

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

  /** Stores at once; a throttled write still waiting is dropped, as this one is newer. */
  write(patch: ReplyPatch): boolean {
    this.dropPendingWrite();
    return writeReply(this.conversationId, this.replyId, patch);
  }

  /**
   * A new piece of streamed text: shown at the next frame from memory, however
   * many pieces arrive before it, and stored when the write cadence allows
   * (`patch` gives what is stored with it). The write runs as a task of its
   * own, so its cost does not add to the task that read the piece or to one
   * that draws; it stores the newest text by then.
   */
  show(patch: ReplyPatch): void {
    const draw = () => {
      this.frame = undefined;
      setLiveText(this.replyId, this.reply);
      this.stream({ content: this.reply, phase: '' });
    };
    // The first text replaces the waiting indicator at once.
    if (liveText(this.replyId) === undefined) draw();
    else if (this.frame === undefined) {
      const handle = nextFrame(draw);
      this.frame = () => {
        handle.cancel();
        draw();
      };
    }
    if (this.pendingWrite !== undefined) {
      this.pendingWrite = patch;
      return;
    }
    if (!this.throttle.due()) return;
    this.pendingWrite = patch;
    this.writeTask = setTimeout(() => {
      const pending = this.pendingWrite;
      this.pendingWrite = this.writeTask = undefined;
      if (pending === undefined) return;
      const started = performance.now();
      writeReply(this.conversationId, this.replyId, pending);
      this.throttle.wrote(performance.now() - started);
    }, 0);
  }

  private dropPendingWrite(): void {
    if (this.writeTask !== undefined) clearTimeout(this.writeTask);
    this.pendingWrite = this.writeTask = undefined;
  }

  /**
   * The last write: the live text is dropped once the stored reply holds it
   * and the view draws that copy. A write storage refused keeps it on screen
   * (the store has said why).
   */
  writeFinal(patch: ReplyPatch): void {
    this.frame?.();
    if (this.write(patch)) liveTextStored(this.replyId, patch.content);
    else setLiveText(this.replyId, patch.content);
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

function nextFrame(run: () => void): { cancel(): void } {
  if (typeof requestAnimationFrame === 'function') {
    const id = requestAnimationFrame(run);
    return { cancel: () => cancelAnimationFrame(id) };
  }
  const id = setTimeout(run, 16);
  return { cancel: () => clearTimeout(id) };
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
