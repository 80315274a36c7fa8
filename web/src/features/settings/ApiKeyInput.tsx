import { useState } from 'react';
import { readKey } from '../../store';
import { SavedNote } from './controls';
import { SecretInput } from './SecretInput';
import { storeOrRemove } from './page-storage';
import { useTimedFlag } from './use-timed-flag';

/** A provider key, stored at every change; an empty box removes it. */
export function ApiKeyInput({ label, storageKey, placeholder }: { label: string; storageKey: string; placeholder: string }) {
  const [value, setValue] = useState(() => readKey(storageKey) ?? '');
  const [saved, showSaved] = useTimedFlag(2000);

  const change = (text: string) => {
    setValue(text);
    if (storeOrRemove(storageKey, text)) showSaved();
  };

  return (
    <>
      <SecretInput label={`${label} API key`} value={value} placeholder={placeholder} onChange={change} />
      <SavedNote shown={saved} />
    </>
  );
}
