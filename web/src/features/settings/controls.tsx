// Switches, lists, sliders and small texts shared by the cards.
import type { CSSProperties, ReactNode } from 'react';

export const fieldStyle: CSSProperties = {
  background: 'var(--color-bg-secondary)',
  color: 'var(--color-text)',
  borderColor: 'var(--color-border)',
};

export const fieldClass = 'rounded-md border px-2 py-1 text-sm outline-none focus:border-[var(--color-accent)]';

// Two sizes: 44 x 24 with a 20-pixel knob, and the outlined 36 x 20 one of the update checks.
const switchSizes = {
  large: { track: 'h-6 w-11', knob: 'h-5 w-5', knobOff: 2, knobOn: 22, outlined: false },
  small: { track: 'h-5 w-9 border', knob: 'h-3.5 w-3.5', knobOff: 2, knobOn: 18, outlined: true },
} as const;

export function Switch({
  label,
  on,
  onToggle,
  size = 'large',
}: {
  label: string;
  on: boolean;
  onToggle: () => void;
  size?: keyof typeof switchSizes;
}) {
  const look = switchSizes[size];
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      aria-label={label}
      onClick={onToggle}
      className={`relative shrink-0 rounded-full transition-colors ${look.track}`}
      style={{
        background: on ? 'var(--color-accent)' : 'var(--color-bg-tertiary)',
        ...(look.outlined ? { borderColor: 'var(--color-border)' } : {}),
      }}
    >
      <span
        className={`absolute top-1/2 -translate-y-1/2 rounded-full bg-white shadow transition-[left] ${look.knob}`}
        style={{ left: on ? look.knobOn : look.knobOff }}
      />
    </button>
  );
}

export interface Choice<T extends string> {
  value: T;
  label: string;
}

export function Select<T extends string>({
  label,
  value,
  choices,
  onChange,
  className = '',
}: {
  label: string;
  value: T;
  choices: ReadonlyArray<Choice<T>>;
  onChange: (value: T) => void;
  className?: string;
}) {
  return (
    <select
      aria-label={label}
      value={value}
      onChange={(event) => onChange(event.target.value as T)}
      className={`${fieldClass} ${className}`}
      style={fieldStyle}
    >
      {choices.map((choice) => (
        <option key={choice.value} value={choice.value}>
          {choice.label}
        </option>
      ))}
    </select>
  );
}

export function TextInput({
  label,
  value,
  placeholder,
  onChange,
  invalid = false,
}: {
  label: string;
  value: string;
  placeholder: string;
  onChange: (text: string) => void;
  invalid?: boolean;
}) {
  return (
    <input
      type="text"
      aria-label={label}
      aria-invalid={invalid}
      spellCheck={false}
      value={value}
      placeholder={placeholder}
      onChange={(event) => onChange(event.target.value)}
      className={`${fieldClass} w-56`}
      style={fieldStyle}
    />
  );
}

export function Slider({
  label,
  value,
  min,
  max,
  step,
  onChange,
}: {
  label: string;
  value: number;
  min: number;
  max: number;
  step: number;
  onChange: (value: number) => void;
}) {
  return (
    <input
      type="range"
      aria-label={label}
      min={min}
      max={max}
      step={step}
      value={value}
      onChange={(event) => onChange(Number(event.target.value))}
      className="w-40"
      style={{ accentColor: 'var(--color-accent)' }}
    />
  );
}

export function SavedNote({ shown }: { shown: boolean }) {
  if (!shown) return null;
  return (
    <span className="text-[10px]" style={{ color: 'var(--color-success)' }}>
      Saved
    </span>
  );
}

/** A server setting the server did not take; the control shows what it still holds. */
export function NotSaved({ reason }: { reason: string }) {
  return (
    <span role="alert" style={{ color: 'var(--color-error)' }}>
      {`Not saved (${reason})`}
    </span>
  );
}

export function Dot({ color, size = 8 }: { color: string; size?: number }) {
  return <span aria-hidden="true" className="inline-block shrink-0 rounded-full" style={{ width: size, height: size, background: color }} />;
}

export function AccentButton({ children, onClick, disabled }: { children: ReactNode; onClick: () => void; disabled?: boolean }) {
  return (
    <button
      type="button"
      onClick={onClick}
      disabled={disabled}
      className="rounded-md px-3 py-1 text-sm font-medium disabled:opacity-60"
      style={{ background: 'var(--color-accent)', color: 'var(--color-on-accent, #fff)' }}
    >
      {children}
    </button>
  );
}

export function PlainButton({ children, onClick, disabled }: { children: ReactNode; onClick: () => void; disabled?: boolean }) {
  return (
    <button
      type="button"
      onClick={onClick}
      disabled={disabled}
      className="inline-flex items-center gap-1.5 rounded-md border px-2.5 py-1 text-sm disabled:opacity-60"
      style={{ borderColor: 'var(--color-border)', color: 'var(--color-text)', background: 'var(--color-bg-secondary)' }}
    >
      {children}
    </button>
  );
}
