// "Index Folder": scan a folder into memory; in the desktop a Browse button
// opens the system's folder chooser.
import { useState } from 'react';
import { FolderOpen, Loader2 } from 'lucide-react';
import { indexFolder, isDesktopShell } from '../../../lib/api';
import { inputClass, primaryButtonClass, secondaryButtonClass, secondaryText } from '../classes';
import { useCardAction } from '../use-card-action';
import { MemoryCard, OutcomeLine } from './MemoryCards';
import { plural } from './memory-format';
import { pickFolder } from './pick-folder';

export function IndexFolderCard({ onIndexed }: { onIndexed(): void }) {
  const [path, setPath] = useState('');
  const { running, outcome, run: runAction } = useCardAction();

  const browse = (): void => {
    void pickFolder().then((chosen) => {
      if (chosen) setPath(chosen);
    });
  };

  const run = (): void =>
    runAction(
      () => indexFolder(path.trim()).then((answer) => `Indexed ${plural(answer.chunks_indexed, 'chunk')}`),
      'Indexing failed',
      () => {
        setPath('');
        onIndexed();
      },
    );

  return (
    <MemoryCard icon={FolderOpen} title="Index Folder">
      <p className={`mb-2 text-xs ${secondaryText}`}>Scan a folder and index all supported files into memory.</p>
      <div className="flex gap-2">
        <input className={inputClass} placeholder="~/Documents/notes" aria-label="Folder to index" value={path} onChange={(e) => setPath(e.target.value)} />
        {isDesktopShell() && (
          <button type="button" className={`${secondaryButtonClass} shrink-0`} onClick={browse}>
            Browse
          </button>
        )}
      </div>
      <button type="button" className={`${primaryButtonClass} mt-2 w-full`} disabled={running || path.trim() === ''} onClick={run}>
        {running ? (
          <>
            <Loader2 size={14} className="animate-spin" aria-hidden /> Indexing files...
          </>
        ) : (
          'Index'
        )}
      </button>
      <OutcomeLine outcome={outcome} />
    </MemoryCard>
  );
}
