import { ServerRunning } from './ServerRunning';
import { useHealthOnce } from './use-health-once';
import { WelcomeHeader, selfHostedLine } from './WelcomeHeader';

export function HostedWelcome({ onDismiss }: { onDismiss: () => void }) {
  const server = useHealthOnce();
  return (
    <div className="flex flex-col items-center gap-8">
      <WelcomeHeader title="ORVIK AI Rodozererazu" line={selfHostedLine} />
      {server === 'checking' && (
        <p className="text-sm" style={{ color: 'var(--color-text-tertiary)' }}>
          Checking server...
        </p>
      )}
      {server === 'running' && (
        <ServerRunning onDismiss={onDismiss} />
      )}
      {server === 'not-responding' && (
        <div
          className="rounded-lg border px-4 py-3 text-sm"
          style={{
            color: 'var(--color-error)',
            borderColor: 'var(--color-error)',
            background: 'color-mix(in srgb, var(--color-error) 10%, transparent)',
          }}
        >
          Server is not responding. The backend may be starting up.
        </div>
      )}
    </div>
  );
}
