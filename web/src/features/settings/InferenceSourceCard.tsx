import type { InferenceEngine } from '../../lib/api';
import { AccentButton, Select, TextInput, type Choice } from './controls';
import { SecretInput } from './SecretInput';
import { SettingRow, SettingsSection } from './SettingsSection';
import { useInferenceSource, type InferenceForm } from './use-inference-source';

const kinds: ReadonlyArray<Choice<InferenceForm['kind']>> = [
  { value: 'ollama', label: 'Bundled Ollama (default)' },
  { value: 'custom', label: 'Custom OpenAI-compatible server' },
];

const engines: ReadonlyArray<Choice<InferenceEngine>> = [
  { value: 'lmstudio', label: 'LM Studio' },
  { value: 'vllm', label: 'vLLM' },
  { value: 'sglang', label: 'SGLang' },
  { value: 'llamacpp', label: 'llama.cpp' },
  { value: 'mlx', label: 'MLX' },
];

export function InferenceSourceCard() {
  const { form, message, change, save } = useInferenceSource();
  const custom = form.kind === 'custom';

  return (
    <SettingsSection title="Inference source">
      <SettingRow label="Source" description="Where the app runs models. Applies after restart.">
        <Select label="Source" value={form.kind} choices={kinds} onChange={(kind) => change({ kind })} />
      </SettingRow>
      {custom && (
        <>
          <SettingRow label="Server URL" description="e.g. LM Studio: http://localhost:1234/v1">
            <TextInput label="Server URL" value={form.host} placeholder="http://localhost:1234/v1" onChange={(host) => change({ host })} />
          </SettingRow>
          <SettingRow label="Model" description="Model id served by your endpoint">
            <TextInput label="Model" value={form.model} placeholder="qwen2.5-7b-instruct" onChange={(model) => change({ model })} />
          </SettingRow>
          <SettingRow label="Server type" description="OpenAI-compatible engine">
            <Select label="Server type" value={form.engine} choices={engines} onChange={(engine) => change({ engine })} />
          </SettingRow>
          <SettingRow label="API key (optional)" description="Only if your server requires one">
            <SecretInput
              label="Inference server API key"
              value={form.apiKey}
              placeholder="leave blank if none"
              onChange={(apiKey) => change({ apiKey })}
              className="w-56"
            />
          </SettingRow>
        </>
      )}
      <SettingRow description={message === '' ? undefined : <span role="status">{message}</span>}>
        <AccentButton onClick={() => void save()}>Save inference source</AccentButton>
      </SettingRow>
    </SettingsSection>
  );
}
