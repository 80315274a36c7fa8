// The SendBlue setup's state: step, inputs, webhook registration and connect.
import { useEffect, useRef, useState } from 'react';
import { bindChannel, messageOf, registerSendblueWebhook } from '../../../lib/api';
import { MIN_PHONE_LENGTH, sendblueWebhookAddress } from './sendblue';

export type SendblueStep = 1 | 2 | 3 | null;
export type Registration = 'idle' | 'registering' | 'done' | 'error';

export interface SendblueInputs {
  apiKey: string;
  apiSecret: string;
  phone: string;
  tunnel: string;
}

const EMPTY: SendblueInputs = { apiKey: '', apiSecret: '', phone: '', tunnel: '' };

export function useSendblueSetup(agentId: string, onDone: () => void) {
  const [step, setStep] = useState<SendblueStep>(1);
  const [inputs, setInputs] = useState<SendblueInputs>(EMPTY);
  const [registration, setRegistration] = useState<Registration>('idle');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const set = (key: keyof SendblueInputs, value: string): void => {
    setInputs((now) => ({ ...now, [key]: value }));
    if (key === 'tunnel') setRegistration('idle');
  };

  const canAdvance =
    step === 1 ? inputs.apiKey.trim() !== '' && inputs.apiSecret.trim() !== '' : step === 2 ? inputs.phone.trim().length >= MIN_PHONE_LENGTH : true;

  const register = (): void => {
    if (inputs.tunnel.trim() === '') return;
    setRegistration('registering');
    registerSendblueWebhook(inputs.apiKey.trim(), inputs.apiSecret.trim(), sendblueWebhookAddress(inputs.tunnel)).then(
      () => mounted.current && setRegistration('done'),
      () => mounted.current && setRegistration('error'),
    );
  };

  const connect = async (): Promise<void> => {
    setBusy(true);
    setError('');
    const apiKey = inputs.apiKey.trim();
    const apiSecret = inputs.apiSecret.trim();
    try {
      await bindChannel(agentId, 'sendblue', { api_key: apiKey, api_secret: apiSecret, phone_number: inputs.phone.trim() });
      if (inputs.tunnel.trim() !== '' && registration !== 'done') {
        // Registration can be repeated later; it never holds up the binding.
        await registerSendblueWebhook(apiKey, apiSecret, sendblueWebhookAddress(inputs.tunnel)).catch(() => undefined);
      }
      if (!mounted.current) return;
      onDone();
      setStep(1);
      setInputs(EMPTY);
      setRegistration('idle');
    } catch (failure) {
      if (mounted.current) setError(messageOf(failure) || 'Failed to connect');
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  /** The head: closes the steps from an untouched step 1, else opens them at step 1. */
  const clickHead = (): void => {
    setStep((now) => (now === 1 && inputs.apiKey === '' ? null : 1));
  };

  return { step, setStep, inputs, set, registration, register, busy, error, connect, canAdvance, clickHead };
}

export type SendblueSetup = ReturnType<typeof useSendblueSetup>;
