import { X } from 'lucide-react';
import { useState } from 'react';
import { fieldClass, fieldStyle } from './controls';
import { maskKey } from '../../lib/api';

/**
 * A password box for a key that may already be saved. A saved key is never
 * put back into the page: the box starts empty with a masked hint, and the
 * first keystroke or the clear button replaces the key.
 */
export function SecretInput({
  label,
  value,
  placeholder,
  onChange,
  className = 'w-48',
}: {
  label: string;
  value: string;
  placeholder: string;
  onChange: (text: string) => void;
  className?: string;
}) {
  const [touched, setTouched] = useState(false);
  const masked = !touched && value !== '';

  const change = (text: string) => {
    setTouched(true);
    onChange(text);
  };

  return (
    <span className="inline-flex items-center gap-1">
      <input
        type="password"
        aria-label={label}
        autoComplete="off"
        spellCheck={false}
        value={masked ? '' : value}
        placeholder={masked ? `Saved ${maskKey(value)}` : placeholder}
        onChange={(event) => change(event.target.value)}
        className={`${fieldClass} ${className}`}
        style={{ ...fieldStyle, background: 'var(--color-bg)' }}
      />
      {masked && (
        <button
          type="button"
          aria-label={`Remove ${label}`}
          title="Remove the saved key"
          onClick={() => change('')}
          className="rounded p-1"
          style={{ color: 'var(--color-text-tertiary)' }}
        >
          <X size={14} />
        </button>
      )}
    </span>
  );
}
