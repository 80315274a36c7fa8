// iMessage and SMS through SendBlue: the bound card with its webhook status,
// or the three-step setup.
import { useEffect, useState } from 'react';
import { getSendblueStatus } from '../../../lib/api';
import type { ChannelBinding } from '../../../lib/records';
import { cardClass, errorText, mixedBorder, primaryButtonClass, secondaryButtonClass, secondaryText, successText } from '../classes';
import { STEP_TITLES, SendblueStepContent } from './SendblueSteps';
import { useSendblueSetup } from './use-sendblue-setup';

export interface SendblueCardProps {
  agentId: string;
  binding: ChannelBinding | undefined;
  onDone(): void;
  onRemove(bindingId: string): void;
}

interface SendblueStatus {
  webhook_registered?: boolean;
  phone_number?: string;
}

function BoundCard({ binding, onRemove }: { binding: ChannelBinding; onRemove(id: string): void }) {
  const [status, setStatus] = useState<SendblueStatus | null>(null);
  useEffect(() => {
    let current = true;
    setStatus(null);
    getSendblueStatus().then(
      (answer) => current && setStatus((answer ?? {}) as SendblueStatus),
      () => undefined, // no status line
    );
    return () => {
      current = false;
    };
  }, [binding]);
  const phone = binding.config?.phone_number || 'your number';
  return (
    <div className={cardClass} style={mixedBorder('--color-success', 22)} data-testid="channel-sendblue">
      <div className="flex items-center gap-3">
        <span className="text-lg" aria-hidden>📱</span>
        <span className="font-medium">iMessage + SMS</span>
        <span className={`text-xs ${successText}`}>Active — text {phone} to chat</span>
        <button type="button" className={`${secondaryButtonClass} ml-auto`} onClick={() => onRemove(binding.id)}>
          Remove
        </button>
      </div>
      {status && (
        <div className={`mt-2 text-xs ${secondaryText}`}>
          Webhook: {status.webhook_registered ? 'registered' : 'not registered'}
          {status.phone_number && ` • ${status.phone_number}`}
        </div>
      )}
    </div>
  );
}

function SetupCard({ agentId, onDone }: { agentId: string; onDone(): void }) {
  const setup = useSendblueSetup(agentId, onDone);
  const { step } = setup;
  return (
    <div className={`${cardClass} border-dashed`} data-testid="channel-sendblue">
      <button type="button" className="flex w-full items-center gap-3 text-left" onClick={setup.clickHead}>
        <span className="text-lg" aria-hidden>📱</span>
        <span>
          <span className="block font-medium">iMessage + SMS (SendBlue)</span>
          <span className={`block text-xs ${secondaryText}`}>Let people text your agent from any phone</span>
        </span>
        <span className="ml-auto text-xs text-[var(--color-accent)]">{step ? 'Set Up' : '+ Add'}</span>
      </button>
      {step && (
        <div className="mt-3 flex flex-col gap-3">
          <div className="flex gap-1" aria-hidden>
            {[1, 2, 3].map((n) => (
              <div key={n} className="h-1 flex-1 rounded" style={{ background: n <= step ? 'var(--color-accent-purple)' : 'var(--color-bg-tertiary)' }} />
            ))}
          </div>
          <h4 className="text-sm font-medium">{STEP_TITLES[step - 1]}</h4>
          <SendblueStepContent setup={setup} />
          {setup.error && <p className={`text-xs ${errorText}`}>{setup.error}</p>}
          <div className="flex gap-2">
            {step > 1 && (
              <button type="button" className={secondaryButtonClass} onClick={() => setup.setStep(step === 3 ? 2 : 1)}>
                Back
              </button>
            )}
            {step < 3 ? (
              <button type="button" className={`${primaryButtonClass} ml-auto`} disabled={!setup.canAdvance} onClick={() => setup.setStep(step === 1 ? 2 : 3)}>
                Next
              </button>
            ) : (
              <button type="button" className={`${primaryButtonClass} ml-auto`} disabled={setup.busy} onClick={() => void setup.connect()}>
                {setup.busy ? 'Connecting...' : 'Connect'}
              </button>
            )}
          </div>
        </div>
      )}
    </div>
  );
}

export function SendblueCard({ agentId, binding, onDone, onRemove }: SendblueCardProps) {
  return binding ? <BoundCard binding={binding} onRemove={onRemove} /> : <SetupCard agentId={agentId} onDone={onDone} />;
}
