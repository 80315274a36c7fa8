import { Cpu, Globe, Terminal } from 'lucide-react';
import { sourceRepositoryUrl } from '../../lib/build-links';
import { CopyableCommand } from './CopyableCommand';
import { DownloadCard } from './DownloadCard';
import { GuideSection } from './GuideSection';
import { ServerRunning } from './ServerRunning';
import { useServerAnswers } from './use-server-answers';
import { WelcomeHeader, selfHostedLine } from './WelcomeHeader';

const cloneLine = `git clone ${sourceRepositoryUrl}`;

export const installCommands = {
  clone: `${cloneLine}\ncd Kavelund\n`,
  start: 'Quor init\nQuor doctor\nQuor chat',
  serve: `${cloneLine}\ncd Kavelund\nQuor serve --port 8000`,
  docker: `${cloneLine}\ncd Kavelund\ndocker compose -f deploy/docker/docker-compose.yml up -d`,
};

const requirements: ReadonlyArray<[string, string]> = [
  ['Desktop App', 'No prerequisites — everything is bundled'],
  ['CLI / Self-Hosted', 'Inference engine (Ollama recommended)'],
  ['Memory', '8 GB+ RAM recommended'],
];

/** Served by the server itself on this computer: how to install, and the way in once it answers. */
export function InstallGuide({ onDismiss }: { onDismiss: () => void }) {
  const serverAnswers = useServerAnswers();
  return (
    <div className="flex flex-col gap-6">
      <WelcomeHeader title="Kavelund" line={selfHostedLine} showVersionPill />
      {serverAnswers && (
        <ServerRunning onDismiss={onDismiss} gap="gap-3" />
      )}
      <DownloadCard />
      <GuideSection icon={Terminal} title="Command Line (macOS / Linux)" defaultOpen>
        <p>Clone and install (Python 3.10+ required):</p>
        <CopyableCommand text={installCommands.clone} />
        <p>Then get started:</p>
        <CopyableCommand text={installCommands.start} />
      </GuideSection>
      <GuideSection icon={Globe} title="Browser App (Self-Hosted)">
        <p>Launch the API server to get the full UI in your browser:</p>
        <CopyableCommand text={installCommands.serve} />
        <p className="text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
          The chat, dashboard, energy profiling, and cost comparison all run locally on your machine.
        </p>
      </GuideSection>
      <GuideSection icon={Globe} title="Docker (Cloud / VPS Deploy)">
        <p>Deploy with Docker Compose for a zero-setup hosted instance:</p>
        <CopyableCommand text={installCommands.docker} />
        <p className="text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
          This starts both the API server and Ollama. The web UI is bundled and served automatically at port 8000.
        </p>
      </GuideSection>
      <div className="rounded-xl p-4" style={{ background: 'var(--color-bg-secondary)' }}>
        <h2
          className="mb-3 inline-flex items-center gap-2 text-xs font-medium uppercase"
          style={{ color: 'var(--color-text-tertiary)' }}
        >
          <Cpu size={14} />
          System Requirements
        </h2>
        <div className="grid gap-3 sm:grid-cols-3">
          {requirements.map(([name, text]) => (
            <div key={name} className="text-xs">
              <div className="font-medium" style={{ color: 'var(--color-text)' }}>
                {name}
              </div>
              <div style={{ color: 'var(--color-text-secondary)' }}>{text}</div>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
