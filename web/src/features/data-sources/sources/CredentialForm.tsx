// One input per credential field and a "Connect" button; values stay after a failed attempt.
import { useState } from 'react';
import { inputClass, primaryButtonClass } from '../classes';
import type { InputField } from './catalog';
import type { Credentials } from './credentials';

export interface CredentialFormProps {
  fields: readonly InputField[];
  loading: boolean;
  onSubmit(credentials: Credentials): void;
}

export function CredentialForm({ fields, loading, onSubmit }: CredentialFormProps) {
  const [values, setValues] = useState<Credentials>({});
  const complete = fields.every((field) => (values[field.name] ?? '').trim() !== '');
  return (
    <form
      className="flex flex-col gap-2"
      onSubmit={(event) => {
        event.preventDefault();
        if (complete && !loading) onSubmit(values);
      }}
    >
      {fields.map((field) => (
        <input
          key={field.name}
          className={inputClass}
          name={field.name}
          type={field.type}
          placeholder={field.placeholder}
          aria-label={field.placeholder}
          autoComplete="off"
          spellCheck={false}
          value={values[field.name] ?? ''}
          onChange={(event) => setValues((now) => ({ ...now, [field.name]: event.target.value }))}
        />
      ))}
      <button type="submit" className={`${primaryButtonClass} w-full`} disabled={loading || !complete}>
        Connect
      </button>
    </form>
  );
}
