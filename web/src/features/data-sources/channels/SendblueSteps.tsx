// The three SendBlue setup steps' contents.
import { errorText, inputClass, primaryButtonClass, secondaryText, successText } from '../classes';
import type { SendblueSetup } from './use-sendblue-setup';

const SIGN_UP_URL = 'https://sendblue.co';
const CREDENTIALS_URL = 'https://dashboard.sendblue.co/api-credentials';
const NGROK_DOWNLOAD_URL = 'https://ngrok.com/download';
const EXAMPLE_TUNNEL = 'https://abc123.ngrok-free.app';

const link = 'text-xs text-[var(--color-accent)] hover:underline';
const REGISTER_LABELS = { idle: 'Register Webhook', registering: 'Registering...', done: 'Registered!', error: 'Retry' } as const;

export const STEP_TITLES = ['Get SendBlue API keys', 'Enter your phone number', 'Set up webhook (ngrok tunnel)'] as const;

export function SendblueStepContent({ setup }: { setup: SendblueSetup }) {
  const { step, inputs, set } = setup;
  if (step === 1) {
    return (
      <div className="flex flex-col gap-2">
        <p className={`text-xs ${secondaryText}`}>
          SendBlue lets your agent send and receive iMessages and SMS. You need an account and API credentials.
        </p>
        <a href={SIGN_UP_URL} target="_blank" rel="noreferrer" className={link}>
          1. Sign up at sendblue.co →
        </a>
        <a href={CREDENTIALS_URL} target="_blank" rel="noreferrer" className={link}>
          2. Go to your API Credentials page →
        </a>
        <p className={`text-xs ${secondaryText}`}>Copy the "API Key" and "API Secret" from that page and paste them below.</p>
        <input className={inputClass} placeholder="API Key" aria-label="API Key" autoComplete="off" value={inputs.apiKey} onChange={(e) => set('apiKey', e.target.value)} />
        <input className={inputClass} type="password" placeholder="API Secret" aria-label="API Secret" autoComplete="off" value={inputs.apiSecret} onChange={(e) => set('apiSecret', e.target.value)} />
      </div>
    );
  }
  if (step === 2) {
    return (
      <div className="flex flex-col gap-2">
        <p className={`text-xs ${secondaryText}`}>
          Which phone number should SendBlue use? This is the number people will text to reach your agent.
        </p>
        <input className={inputClass} placeholder="+1XXXXXXXXXX" aria-label="Phone number" value={inputs.phone} onChange={(e) => set('phone', e.target.value)} />
      </div>
    );
  }
  const { registration } = setup;
  return (
    <div className="flex flex-col gap-2">
      <p className={`text-xs ${secondaryText}`}>
        SendBlue needs a public URL to send incoming messages to your local server. Use ngrok to create a tunnel.
      </p>
      <ol className={`list-decimal pl-5 text-xs ${secondaryText}`}>
        <li>
          Run <code className="font-mono text-[var(--color-text)]">ngrok http 8000</code> in a terminal
        </li>
        <li>Copy the https:// forwarding address (like {EXAMPLE_TUNNEL})</li>
        <li>Paste it below and click "Register Webhook"</li>
      </ol>
      <div className="flex gap-2">
        <input className={inputClass} placeholder={EXAMPLE_TUNNEL} aria-label="Tunnel address" value={inputs.tunnel} onChange={(e) => set('tunnel', e.target.value)} />
        <button
          type="button"
          className={`${primaryButtonClass} shrink-0`}
          disabled={inputs.tunnel.trim() === '' || registration === 'registering'}
          onClick={setup.register}
        >
          {REGISTER_LABELS[registration]}
        </button>
      </div>
      {registration === 'done' && (
        <p className={`text-xs ${successText}`}>Webhook registered! Incoming texts will be forwarded to your agent.</p>
      )}
      {registration === 'error' && (
        <p className={`text-xs ${errorText}`}>Failed to register webhook. Check your ngrok URL and SendBlue credentials.</p>
      )}
      <p className={`text-xs ${secondaryText}`}>
        Don't have ngrok?{' '}
        <a href={NGROK_DOWNLOAD_URL} target="_blank" rel="noreferrer" className={link}>
          Download it free
        </a>
        . You can also skip this step and register the webhook later.
      </p>
    </div>
  );
}
