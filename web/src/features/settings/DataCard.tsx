import { Download, Trash2, Upload } from 'lucide-react';
import { useCallback, useRef, useState, type ChangeEvent } from 'react';
import { useAppStore } from '../../store';
import { PlainButton } from './controls';
import { clearConversations, exportConversations, importConversations } from './conversation-transfer';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useClearConfirm } from './use-clear-confirm';
import { useFlashSaved } from './use-flash-saved';

export function DataCard() {
  const flashSaved = useFlashSaved();
  const count = useAppStore((s) => s.conversations.length);
  const fileInput = useRef<HTMLInputElement>(null);
  // Why the last chosen file was not imported; stays until the next choice.
  const [refusal, setRefusal] = useState<string | null>(null);
  const clear = useCallback(() => {
    if (clearConversations()) flashSaved();
  }, [flashSaved]);
  const [armed, clickClear] = useClearConfirm(clear);

  const importChosen = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    // Let the same file be chosen again later.
    input.value = '';
    if (!file) return;
    setRefusal(null);
    let text: string;
    try {
      text = await file.text();
    } catch {
      setRefusal('the file could not be read');
      return;
    }
    const outcome = importConversations(text);
    if (outcome.imported) flashSaved();
    else setRefusal(outcome.refusal);
  };

  return (
    <SettingsSection title="Data">
      <SettingRow
        label="Conversations"
        description={
          <>
            <span>{`${count} stored locally`}</span>
            {refusal !== null && (
              <span role="alert" className="block" style={{ color: 'var(--color-error)' }}>
                {`Not imported: ${refusal}. Your conversations are unchanged.`}
              </span>
            )}
          </>
        }
      >
        <PlainButton onClick={() => exportConversations()}>
          <Download size={14} /> Export
        </PlainButton>
        <PlainButton onClick={() => fileInput.current?.click()}>
          <Upload size={14} /> Import
        </PlainButton>
        <input
          ref={fileInput}
          type="file"
          accept=".json"
          aria-label="Conversation file to import"
          className="hidden"
          onChange={(event) => void importChosen(event)}
        />
      </SettingRow>
      <SettingRow label="Clear all data" description="Permanently delete all conversations">
        <button
          type="button"
          onClick={clickClear}
          className="inline-flex items-center gap-1.5 rounded-md border px-2.5 py-1 text-sm"
          style={
            armed
              ? { background: 'var(--color-error)', borderColor: 'var(--color-error)', color: '#fff' }
              : { borderColor: 'var(--color-error)', color: 'var(--color-error)' }
          }
        >
          <Trash2 size={14} /> {armed ? 'Click again to confirm' : 'Clear'}
        </button>
      </SettingRow>
    </SettingsSection>
  );
}
