import { useState } from 'react';
import { readKey } from '../../store';
import { Dot } from './controls';

/** Green when the key holds a value; read once, when the dot is first shown. */
export function KeyStatusDot({ label, storageKey }: { label: string; storageKey: string }) {
  const [configured] = useState(() => Boolean(readKey(storageKey)));
  return (
    <span className="inline-flex items-center gap-1 text-xs" style={{ color: 'var(--color-text-secondary)' }}>
      <Dot size={6} color={configured ? 'var(--color-success)' : 'var(--color-text-tertiary)'} />
      {label}
    </span>
  );
}
