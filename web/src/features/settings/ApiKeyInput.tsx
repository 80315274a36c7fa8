import { useState } from 'react';
import { readProviderKey, saveProviderKey, type CloudKeySlot } from '../../lib/api';
import { SavedNote } from './controls';
import { SecretInput } from './SecretInput';
import { useTimedFlag } from './use-timed-flag';

/** A provider key, stored at every change; an empty box removes it. */
export function ApiKeyInput({ label, slot, placeholder }: { label: string; slot: CloudKeySlot; placeholder: string }) {
  const [value, setValue] = useState(() => readProviderKey(slot));
  const [saved, showSaved] = useTimedFlag(2000);

  const change = (text: string) => {
    setValue(text);
    void saveProviderKey(slot, text).then((kept) => kept && showSaved());
  };

  return (
    <>
      <SecretInput label={`${label} API key`} value={value} placeholder={placeholder} onChange={change} />
      <SavedNote shown={saved} />
    </>
  );
}
