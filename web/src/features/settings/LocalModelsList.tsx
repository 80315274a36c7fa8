import { useEffect, useState } from 'react';
import { Dot } from './controls';
import { fetchLocalModels, gigabytes, type LocalModel } from './local-models';

/** Ollama's models as chips, asked once when the list is shown. */
export function LocalModelsList() {
  const [models, setModels] = useState<LocalModel[]>([]);

  useEffect(() => {
    const controller = new AbortController();
    fetchLocalModels(controller.signal)
      .then(setModels)
      .catch(() => {
        if (!controller.signal.aborted) setModels([]);
      });
    return () => controller.abort();
  }, []);

  if (models.length === 0) {
    return (
      <span className="text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
        No models loaded
      </span>
    );
  }
  return (
    <ul className="flex max-w-[22rem] flex-wrap justify-end gap-1.5" aria-label="Local models">
      {models.map((model, index) => (
        <li
          key={`${model.name}-${index}`}
          className="inline-flex items-center gap-1.5 rounded-md px-2 py-0.5 text-xs"
          style={{ background: 'var(--color-bg-tertiary)', color: 'var(--color-text)' }}
        >
          <Dot size={6} color="var(--color-success)" />
          {model.name} ({gigabytes(model.size)})
        </li>
      ))}
    </ul>
  );
}
