// SendBlue: the public address its webhook posts incoming texts to.

export const SENDBLUE_WEBHOOK_PATH = '/v1/channels/sendblue/webhook';

/** The tunnel address as typed, trimmed and without trailing "/", plus the webhook path. */
export function sendblueWebhookAddress(tunnel: string): string {
  return tunnel.trim().replace(/\/+$/, '') + SENDBLUE_WEBHOOK_PATH;
}

export const MIN_PHONE_LENGTH = 10;
