// The inside of an expanded connector card: numbered setup steps, the
// credential form, Gmail's advanced panel, hints, and the connect progress.
import { Loader2 } from 'lucide-react';
import { errorText, secondaryText, tertiaryText } from '../classes';
import type { ConnectorDefinition } from './catalog';
import { CredentialForm } from './CredentialForm';
import type { Credentials } from './credentials';
import { GoogleOAuthAdvanced } from './GoogleOAuthAdvanced';
import type { ConnectSourceState } from './use-connect-source';

export interface SetupDetailsProps {
  definition: ConnectorDefinition;
  connect: ConnectSourceState;
  onConnect(id: string, credentials: Credentials): void;
}

const progressWidth = (text: string): string => (text.includes('Sync') ? '75%' : text.includes('Connected') ? '50%' : '25%');

export function SetupDetails({ definition, connect, onConnect }: SetupDetailsProps) {
  const id = definition.connector_id;
  const running = connect.connectingId === id;
  return (
    <div className="mt-3 flex flex-col gap-3">
      {definition.steps.map((step, index) => (
        <div key={step.label} className="rounded-lg border border-[var(--color-border)] bg-[var(--color-bg-secondary)] p-3">
          <div className={`text-[10px] font-semibold tracking-wider ${tertiaryText}`}>STEP {index + 1}</div>
          <div className="mt-1 text-xs text-[var(--color-text)]">{step.label}</div>
          {step.url && (
            <a href={step.url} target="_blank" rel="noreferrer" className="mt-1 inline-block text-xs text-[var(--color-accent)] hover:underline">
              {`${step.urlLabel ?? 'Open'} →`}
            </a>
          )}
        </div>
      ))}
      {definition.inputFields && definition.inputFields.length > 0 && (
        <CredentialForm fields={definition.inputFields} loading={connect.busy} onSubmit={(c) => onConnect(id, c)} />
      )}
      {id === 'gmail_imap' && (
        <GoogleOAuthAdvanced loading={connect.connectingId === 'gmail'} onConnect={(c) => onConnect('gmail', c)} />
      )}
      {definition.troubleshooting && (
        <details className={`text-xs ${secondaryText}`}>
          <summary className="cursor-pointer">Having trouble?</summary>
          <ul className="mt-1 list-disc pl-5">
            {definition.troubleshooting.map((hint) => (
              <li key={hint}>{hint}</li>
            ))}
          </ul>
        </details>
      )}
      {(running || connect.connectingId === (id === 'gmail_imap' ? 'gmail' : null)) && (
        <div data-testid="connect-progress">
          <div className={`flex items-center gap-2 text-xs ${secondaryText}`}>
            <Loader2 size={12} className="animate-spin" aria-hidden />
            {connect.progress}
          </div>
          <div className="mt-1 h-[3px] overflow-hidden rounded bg-[var(--color-bg-tertiary)]">
            <div
              className="h-full bg-[var(--color-accent)] transition-[width] duration-500 ease-in-out"
              style={{ width: progressWidth(connect.progress) }}
            />
          </div>
        </div>
      )}
      {!connect.busy && connect.failure && (connect.failure.id === id || (id === 'gmail_imap' && connect.failure.id === 'gmail')) && (
        <div className={`text-xs ${errorText}`} role="alert">
          {connect.failure.text}
        </div>
      )}
    </div>
  );
}
