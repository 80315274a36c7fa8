// Gmail through the developer's own Google Cloud OAuth client instead of an app password.
import { useState } from 'react';
import { ExternalLink } from 'lucide-react';
import { secondaryText } from '../classes';
import type { InputField } from './catalog';
import { CredentialForm } from './CredentialForm';
import type { Credentials } from './credentials';

const fields: InputField[] = [
  { name: 'clientId', placeholder: 'Client ID', type: 'text' },
  { name: 'clientSecret', placeholder: 'Client Secret', type: 'password' },
];

export function GoogleOAuthAdvanced({ loading, onConnect }: { loading: boolean; onConnect(c: Credentials): void }) {
  const [open, setOpen] = useState(false);
  return (
    <div className="mt-3">
      <button
        type="button"
        className={`text-xs underline ${secondaryText} hover:text-[var(--color-text)]`}
        onClick={() => setOpen((now) => !now)}
      >
        {open ? 'Hide advanced' : 'Advanced: Connect with Google OAuth'}
      </button>
      {open && (
        <div className="mt-2 flex flex-col gap-2 rounded-lg border border-[var(--color-border)] p-3">
          <p className={`text-xs ${secondaryText}`}>
            For developers with an existing Google Cloud project. Enable the Gmail API and create a Desktop OAuth
            client at{' '}
            <a
              href="https://console.cloud.google.com/apis/credentials"
              target="_blank"
              rel="noreferrer"
              className="inline-flex items-center gap-0.5 text-[var(--color-accent)] underline"
            >
              Google Cloud Credentials
              <ExternalLink size={10} aria-hidden />
            </a>{' '}
            then paste the Client ID and Client Secret below.
          </p>
          <CredentialForm fields={fields} loading={loading} onSubmit={onConnect} />
        </div>
      )}
    </div>
  );
}
