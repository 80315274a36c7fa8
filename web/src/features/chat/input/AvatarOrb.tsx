// The animated avatar above the chat input; its look lives in the style sheet.
import { useRef } from 'react';
import { useCoarseAnimationClock } from '../../../lib/motion/use-coarse-animation-clock';

export type AvatarState = 'idle' | 'listening' | 'thinking' | 'speaking';

const BOLTS = [
  { color: '#7df9ff', angle: 0, delay: 0, place: { top: '1%', left: 'calc(50% - 11px)' } },
  { color: '#4fc3f7', angle: -8, delay: 0.22, place: { top: '8%', left: '3%' } },
  { color: '#7df9ff', angle: 5, delay: 0.44, place: { top: '8%', right: '3%' } },
  { color: '#29b6f6', angle: -4, delay: 0.6, place: { bottom: '1%', left: '25%' } },
  { color: '#7df9ff', angle: 8, delay: 0.11, place: { bottom: '1%', right: '25%' } },
];

// The drawing's 28 x 80 units show at 22 x 75 px: one unit is 0.786 px.
const PX_PER_UNIT = 22 / 28;

// Cyan halos of 6, 16 and 28 px (standard deviations of half that), each
// around the bolt and the halos before it, drawn inside the drawing so the
// flashing holder only changes opacity and nothing is re-blurred per frame.
const HALO_DEVIATIONS = [3, 8, 14].map((px) => px / PX_PER_UNIT);

function Bolt({ index, color }: { index: number; color: string }) {
  const filter = `bolt-glow-${index}`;
  return (
    <svg viewBox="0 0 28 80" width="22" height="75" overflow="visible" aria-hidden="true">
      <defs>
        <filter id={filter}>
          <feGaussianBlur stdDeviation="3" result="blur" />
          <feMerge>
            <feMergeNode in="blur" />
            <feMergeNode in="blur" />
            <feMergeNode in="SourceGraphic" />
          </feMerge>
        </filter>
        <filter id={`${filter}-halo`} filterUnits="userSpaceOnUse" x="-70" y="-70" width="168" height="220">
          {HALO_DEVIATIONS.map((deviation) => (
            <feDropShadow key={deviation} dx="0" dy="0" stdDeviation={deviation} floodColor="#0af" />
          ))}
        </filter>
      </defs>
      <g filter={`url(#${filter}-halo)`}>
        <polygon points="18,0 9,34 16,34 5,80 22,30 14,30 24,0" fill={color} opacity="0.95" filter={`url(#${filter})`} />
        <polygon points="16,4 11,32 15,32 8,72 19,32 13,32 20,4" fill="white" opacity="0.5" filter={`url(#${filter})`} />
      </g>
    </svg>
  );
}

interface AvatarOrbProps {
  state: AvatarState;
  onClick?: () => void;
}

// The idle pulse is slow enough that ten pictures a second look the same as
// sixty (under half a pixel between them), at a sixth of the drawing cost.
// Where the window paints in software one picture of the glow costs tens of
// milliseconds, and the clock spaces them out, at most to a quarter of the
// 3 s pulse: then the pictures fall on its rest, half-way and peak frames.
const IDLE_PULSE = ['pulse-strong', 'pulse-strong-light', 'aura-rest', 'aura-quarter', 'aura-peak'] as const;
const IDLE_PACE = { intervalMs: 100, longestIntervalMs: 750 };
// Listening, thinking and speaking move faster (the ring, flashing bolts,
// dots and bars): thirty pictures a second where drawing is cheap. While an
// answer streams in a window that paints in software, each picture of the
// orb's glow redraws the growing answer's region with it, and the answer
// comes first: the orb takes a tenth of the time, down to two pictures a
// second.
const ACTIVE_MOTION = [...IDLE_PULSE, 'orb-spin', 'glow-pulse', 'bolt-flash', 'wave', 'dot-rise'] as const;
const ACTIVE_PACE = { intervalMs: 33, longestIntervalMs: 500, share: 1 / 10 };

export function AvatarOrb({ state, onClick }: AvatarOrbProps) {
  const active = state === 'thinking' || state === 'speaking';
  const ref = useRef<HTMLDivElement>(null);
  const idle = state === 'idle';
  // Only the idle pulse holds still while the window is not focused: the
  // other states show the assistant listening or at work, seen or not.
  useCoarseAnimationClock(ref, idle ? IDLE_PULSE : ACTIVE_MOTION, idle ? IDLE_PACE : ACTIVE_PACE, {
    movesUnfocused: !idle,
  });
  return (
    <div
      ref={ref}
      className={`avatar-orb avatar-${state}`}
      role="button"
      tabIndex={0}
      aria-label={`Avatar - ${state}`}
      onClick={onClick}
      onKeyDown={(e) => {
        if (onClick && (e.key === 'Enter' || e.key === ' ')) onClick();
      }}
    >
      {active && (
        <div className="orb-lightning active">
          {BOLTS.map((bolt, i) => (
            <div
              key={i}
              className={`bolt bolt-${i + 1}`}
              style={{
                ...bolt.place,
                transform: `rotate(${bolt.angle}deg)`,
                transformOrigin: 'top center',
                animationDelay: `${bolt.delay}s`,
              }}
            >
              <Bolt index={i + 1} color={bolt.color} />
            </div>
          ))}
        </div>
      )}
      {/* The pulse's glow, drawn once at three moments (see the style sheet). */}
      <span className="orb-auras" aria-hidden="true">
        <span className="orb-aura orb-aura-rest" />
        <span className="orb-aura orb-aura-quarter" />
        <span className="orb-aura orb-aura-peak" />
      </span>
      <div className={`orb-inner${active ? ' pulse' : ''}`}>
        <img src="/orvik.png" alt="Orvik Avatar" className="quor-image" />
      </div>
      <div className={`orb-ring${active ? ' spin' : ''}`} />
      {state === 'listening' && (
        <div className="listening-dots">
          <span className="dot dot-1" />
          <span className="dot dot-2" />
          <span className="dot dot-3" />
        </div>
      )}
      {state === 'speaking' && (
        <div className="waveform">
          <span className="wave wave-1" />
          <span className="wave wave-2" />
          <span className="wave wave-3" />
        </div>
      )}
      <div className={`orb-glow${active ? ' active' : ''}`} />
    </div>
  );
}
