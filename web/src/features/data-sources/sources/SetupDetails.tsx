// The inside of an expanded connector card: numbered setup steps, the
// credential form, Gmail's advanced panel, hints, and the connect progress.
import { errorText, secondaryText, tertiaryText } from '../classes';
import type { ConnectorDefinition } from './catalog';
import { ConnectProgress, OtherConnectRunning } from './ConnectProgress';
import { CredentialForm } from './CredentialForm';
import type { Credentials } from './credentials';
import { GoogleOAuthAdvanced } from './GoogleOAuthAdvanced';
import type { ConnectSourceState } from './use-connect-source';

export interface SetupDetailsProps {
  definition: ConnectorDefinition;
  connect: ConnectSourceState;
  onConnect(id: string, credentials: Credentials): void;
}

export function SetupDetails({ definition, connect, onConnect }: SetupDetailsProps) {
  const id = definition.connector_id;
  // Gmail's card also runs the connect of its advanced panel (connector "gmail").
  const running = connect.connectingId === id || (id === 'gmail_imap' && connect.connectingId === 'gmail');
  const hasForm = (definition.inputFields?.length ?? 0) > 0;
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
      {hasForm && <CredentialForm fields={definition.inputFields ?? []} loading={connect.busy} onSubmit={(c) => onConnect(id, c)} />}
      {hasForm && connect.busy && !running && <OtherConnectRunning connect={connect} />}
      {id === 'gmail_imap' && <GoogleOAuthAdvanced loading={connect.busy} onConnect={(c) => onConnect('gmail', c)} />}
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
      {running && <ConnectProgress connect={connect} />}
      {!connect.busy && connect.failure && (connect.failure.id === id || (id === 'gmail_imap' && connect.failure.id === 'gmail')) && (
        <div className={`text-xs ${errorText}`} role="alert">
          {connect.failure.text}
        </div>
      )}
    </div>
  );
}
