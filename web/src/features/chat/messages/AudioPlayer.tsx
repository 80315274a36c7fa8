// Player of the spoken "Morning Digest" attached to a reply.
import { useRef, useState, type MouseEvent } from 'react';
import { Pause, Play, Volume2 } from 'lucide-react';
import { useServerUrl } from '../../../lib/use-server-url';
import { formatPlaybackTime } from '../shared/format';

export function AudioPlayer({ src }: { src: string }) {
  const audio = useRef<HTMLAudioElement>(null);
  const url = useServerUrl(src);
  const [playing, setPlaying] = useState(false);
  const [current, setCurrent] = useState(0);
  const [duration, setDuration] = useState<number | undefined>(undefined);

  const toggle = () => {
    const element = audio.current;
    if (!element) return;
    if (playing) element.pause();
    else element.play().catch(() => undefined);
    setPlaying(!playing);
  };

  const seek = (event: MouseEvent<HTMLDivElement>) => {
    const element = audio.current;
    if (!element || duration === undefined) return;
    const box = event.currentTarget.getBoundingClientRect();
    const share = box.width > 0 ? Math.min(1, Math.max(0, (event.clientX - box.left) / box.width)) : 0;
    element.currentTime = share * duration;
    setCurrent(element.currentTime);
  };

  const played = duration ? (current / duration) * 100 : 0;
  return (
    <div className="mb-3 flex items-center gap-3 rounded-lg border border-[var(--color-border)] bg-[var(--color-surface)] px-4 py-3">
      <audio
        ref={audio}
        src={url}
        preload="metadata"
        onTimeUpdate={(e) => setCurrent(e.currentTarget.currentTime)}
        onLoadedMetadata={(e) =>
          setDuration(Number.isFinite(e.currentTarget.duration) ? e.currentTarget.duration : undefined)
        }
        onEnded={() => {
          setPlaying(false);
          setCurrent(0);
        }}
      />
      <button
        type="button"
        aria-label={playing ? 'Pause' : 'Play'}
        // Nothing to play until the page may load the digest from the server.
        disabled={url === undefined}
        className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-[var(--color-accent)] text-[var(--color-on-accent)] disabled:opacity-50"
        onClick={toggle}
      >
        {playing ? <Pause size={16} /> : <Play size={16} />}
      </button>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1.5 text-xs font-medium text-[var(--color-text-secondary)]">
          <Volume2 size={12} />
          Morning Digest
        </div>
        <div
          className="mt-1.5 h-1.5 cursor-pointer rounded-full bg-[var(--color-bg-tertiary)]"
          onClick={seek}
          data-testid="digest-progress"
        >
          <div className="h-full rounded-full bg-[var(--color-accent)]" style={{ width: `${played}%` }} />
        </div>
        <div className="mt-1 flex justify-between text-[11px] text-[var(--color-text-tertiary)]">
          <span>{formatPlaybackTime(current)}</span>
          <span>{duration === undefined ? '--:--' : formatPlaybackTime(duration)}</span>
        </div>
      </div>
    </div>
  );
}
