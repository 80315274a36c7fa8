import { useState, type KeyboardEvent, type ReactNode } from 'react';
import { checkOptIn, NAME_MAX_LENGTH, type OptInAnswer } from './opt-in-rules';

interface OptInFormProps {
  initialName: string;
  initialEmail: string;
  onJoin: (answer: OptInAnswer) => void;
  onDecline: () => void;
}

const fieldClass =
  'w-full rounded-lg border px-3 py-2 text-sm outline-none focus:border-[var(--color-accent)] ' +
  'border-[var(--color-input-border)] bg-[var(--color-input-bg)] text-[var(--color-text)] ' +
  'placeholder:text-[var(--color-text-secondary)]';

function Field({ label, children }: { label: ReactNode; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1.5 text-xs font-medium text-[var(--color-text)]">
      {label}
      {children}
    </label>
  );
}

/** Display name and address; nothing is stored until every check passes. */
export function OptInForm({ initialName, initialEmail, onJoin, onDecline }: OptInFormProps) {
  const [name, setName] = useState(initialName);
  const [email, setEmail] = useState(initialEmail);
  const [error, setError] = useState('');

  const join = () => {
    const result = checkOptIn(name, email);
    if ('error' in result) {
      setError(result.error);
      return;
    }
    setError('');
    onJoin(result);
  };
  // Editing either field clears the error.
  const edit = (set: (value: string) => void, value: string) => {
    set(value);
    setError('');
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') join();
  };

  return (
    <div className="flex flex-col gap-3">
      <Field label="Display Name">
        <input
          type="text"
          autoFocus
          value={name}
          maxLength={NAME_MAX_LENGTH}
          placeholder="Choose a name for the leaderboard"
          onChange={(event) => edit(setName, event.target.value)}
          onKeyDown={onKeyDown}
          className={fieldClass}
        />
      </Field>
      <Field
        label={
          <span>
            Email <span className="text-[var(--color-error)]">*</span>{' '}
            <span className="font-normal text-[var(--color-text-secondary)]">(never shown publicly)</span>
          </span>
        }
      >
        <input
          type="email"
          value={email}
          placeholder="you@example.com"
          onChange={(event) => edit(setEmail, event.target.value)}
          onKeyDown={onKeyDown}
          className={fieldClass}
        />
      </Field>
      {error && (
        <p role="alert" className="text-xs text-[var(--color-error)]">
          {error}
        </p>
      )}
      <button
        type="button"
        onClick={join}
        className="w-full rounded-lg bg-[var(--color-accent)] px-4 py-2.5 text-sm font-semibold text-[var(--color-on-accent)] hover:bg-[var(--color-accent-hover)]"
      >
        Join Leaderboard
      </button>
      <button
        type="button"
        onClick={onDecline}
        className="text-xs text-[var(--color-text-secondary)] hover:text-[var(--color-text)]"
      >
        No Thanks
      </button>
    </div>
  );
}
