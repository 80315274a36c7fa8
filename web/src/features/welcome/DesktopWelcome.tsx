import { CircleCheck, Cpu } from 'lucide-react';
import { useServerWord } from '../../lib/use-server-word';
import { GuideSection } from './GuideSection';
import { StartChattingButton } from './StartChattingButton';
import { WelcomeHeader } from './WelcomeHeader';

const shortcutRows: ReadonlyArray<[string, string]> = [
  ['Cmd+K', 'Model picker'],
  ['Cmd+I', 'System panel'],
  ['Cmd+N', 'New chat'],
];

const readyLine = 'Your local AI is ready. Everything runs on your device — no data leaves your machine.';
const waitingLine = 'Everything runs on your device — no data leaves your machine.';

export function DesktopWelcome({ onDismiss }: { onDismiss: () => void }) {
  // Ready only on the program's word that the server is this user's and healthy.
  const { trusted, boot } = useServerWord();
  const problem = boot?.state === 'failed' ? (boot.message ?? 'Cannot connect to backend') : boot?.message;
  return (
    <div className="flex flex-col gap-8">
      <WelcomeHeader title="Kavelund Desktop" line={trusted ? readyLine : waitingLine} showVersionPill />
      <div
        className="flex flex-col items-center gap-3 rounded-xl border p-6 text-center"
        style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)' }}
      >
        {trusted ? (
          <>
            <span className="inline-flex items-center gap-2 font-medium" style={{ color: 'var(--color-accent)' }}>
              <CircleCheck size={18} />
              All systems running
            </span>
            <p className="text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
              Ollama inference engine, API server, and AI model are active.
            </p>
            <StartChattingButton onDismiss={onDismiss} />
          </>
        ) : problem ? (
          <p role="alert" className="text-sm" style={{ color: 'var(--color-error)' }}>
            {problem}
          </p>
        ) : (
          <p className="text-sm" style={{ color: 'var(--color-text-tertiary)' }}>
            Starting the local server...
          </p>
        )}
      </div>
      <GuideSection icon={Cpu} title="Keyboard Shortcuts" defaultOpen>
        <dl className="grid grid-cols-[auto_1fr] items-center gap-x-4 gap-y-2">
          {shortcutRows.map(([keys, meaning]) => (
            <div key={keys} className="contents">
              <dt>
                <kbd
                  className="rounded px-1.5 py-0.5 font-mono text-xs"
                  style={{ background: 'var(--color-bg-tertiary)', color: 'var(--color-text)' }}
                >
                  {keys}
                </kbd>
              </dt>
              <dd>{meaning}</dd>
            </div>
          ))}
        </dl>
      </GuideSection>
    </div>
  );
}
