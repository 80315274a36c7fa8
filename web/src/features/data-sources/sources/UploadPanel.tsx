// Paste text or choose files and add them to the knowledge base.
import { useRef, useState } from 'react';
import { errorText, inputClass, primaryButtonClass, secondaryText, successText } from '../classes';
import { useCardAction } from '../use-card-action';
import { ACCEPTED_UPLOAD_TYPES, ingestFiles, ingestText } from './upload';

type Mode = 'paste' | 'files';

const modeClass = (on: boolean): string =>
  `rounded-lg px-3 py-1.5 text-xs font-medium ${
    on ? 'bg-[var(--color-accent-subtle)] text-[var(--color-accent)]' : `${secondaryText} hover:text-[var(--color-text)]`
  }`;

export function UploadPanel({ onDone }: { onDone(): void }) {
  const [mode, setMode] = useState<Mode>('paste');
  const [title, setTitle] = useState('');
  const [text, setText] = useState('');
  const [files, setFiles] = useState<File[]>([]);
  const { running, outcome: result, run: runAction } = useCardAction();
  const chooser = useRef<HTMLInputElement>(null);

  const run = (request: () => Promise<string>, clear: () => void): void =>
    runAction(request, 'Upload failed', () => {
      clear();
      onDone();
    });

  return (
    <div className="flex flex-col gap-2">
      <div className="flex gap-1">
        <button type="button" className={modeClass(mode === 'paste')} onClick={() => setMode('paste')}>
          Paste Text
        </button>
        <button type="button" className={modeClass(mode === 'files')} onClick={() => setMode('files')}>
          Upload Files
        </button>
      </div>
      <input className={inputClass} placeholder="Title (optional)" aria-label="Title (optional)" value={title} onChange={(e) => setTitle(e.target.value)} />
      {mode === 'paste' ? (
        <>
          <textarea
            className={`${inputClass} min-h-[100px] resize-y`}
            rows={6}
            placeholder="Paste your text here..."
            aria-label="Paste your text here..."
            value={text}
            onChange={(e) => setText(e.target.value)}
          />
          <button
            type="button"
            className={primaryButtonClass}
            disabled={running || text.trim() === ''}
            onClick={() =>
              run(
                () => ingestText(title, text),
                () => {
                  setTitle('');
                  setText('');
                },
              )
            }
          >
            {running ? 'Adding...' : 'Add to Knowledge Base'}
          </button>
        </>
      ) : (
        <>
          <input
            ref={chooser}
            type="file"
            multiple
            accept={ACCEPTED_UPLOAD_TYPES}
            aria-label="Files to upload"
            className={`text-xs ${secondaryText} file:mr-3 file:rounded-lg file:border-0 file:bg-[var(--color-bg-tertiary)] file:px-3 file:py-1.5 file:text-[var(--color-text)]`}
            onChange={(e) => setFiles(Array.from(e.target.files ?? []))}
          />
          {files.length > 0 && <div className={`text-xs ${secondaryText}`}>{files.map((f) => f.name).join(', ')}</div>}
          <button
            type="button"
            className={primaryButtonClass}
            disabled={running || files.length === 0}
            onClick={() =>
              run(
                () => ingestFiles(files, title),
                () => {
                  setFiles([]);
                  setTitle('');
                  if (chooser.current) chooser.current.value = '';
                },
              )
            }
          >
            {running ? 'Uploading...' : 'Upload & Index'}
          </button>
        </>
      )}
      {result && <div className={`text-xs ${result.ok ? successText : errorText}`}>{result.text}</div>}
    </div>
  );
}
