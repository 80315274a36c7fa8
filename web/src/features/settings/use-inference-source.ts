import { useEffect, useState } from 'react';
import { loadInferenceSource, messageOf, saveInferenceSource, type InferenceEngine, type InferenceSource } from '../../lib/api';

export interface InferenceForm {
  kind: 'ollama' | 'custom';
  host: string;
  model: string;
  engine: InferenceEngine;
  apiKey: string;
}

const DEFAULT_FORM: InferenceForm = { kind: 'ollama', host: 'http://localhost:1234/v1', model: '', engine: 'lmstudio', apiKey: '' };

export function sourceOf(form: InferenceForm): InferenceSource {
  if (form.kind !== 'custom') return { kind: 'ollama' };
  const { host, model, engine, apiKey } = form;
  return apiKey === '' ? { kind: 'custom', host, model, engine } : { kind: 'custom', host, model, engine, apiKey };
}

/** The inference source form: loaded when the page opens, saved on request. */
export function useInferenceSource() {
  const [form, setForm] = useState<InferenceForm>(DEFAULT_FORM);
  const [message, setMessage] = useState('');

  useEffect(() => {
    let alive = true;
    loadInferenceSource()
      .then((loaded) => {
        if (!alive) return;
        setForm((current) => ({
          ...current,
          ...(loaded.kind === 'custom' || loaded.kind === 'ollama' ? { kind: loaded.kind } : {}),
          ...('host' in loaded && typeof loaded.host === 'string' ? { host: loaded.host } : {}),
          ...('model' in loaded && typeof loaded.model === 'string' ? { model: loaded.model } : {}),
          ...('engine' in loaded && typeof loaded.engine === 'string' ? { engine: loaded.engine } : {}),
        }));
      })
      .catch(() => {
        // Keep the defaults.
      });
    return () => {
      alive = false;
    };
  }, []);

  const change = (partial: Partial<InferenceForm>) => {
    setForm((current) => ({ ...current, ...partial }));
    setMessage('');
  };

  const save = async () => {
    try {
      await saveInferenceSource(sourceOf(form));
      setMessage('Saved — restart the app to apply.');
    } catch (error) {
      setMessage(messageOf(error) || 'Failed to save.');
    }
  };

  return { form, message, change, save };
}
