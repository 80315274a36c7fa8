// One token-configured channel: bound (active, with Remove) or set up from
// its steps, the copyable manifest and the token fields.
import { useCopyFeedback } from '../../../lib/use-copy-feedback';
import type { ChannelBinding } from '../../../lib/records';
import { cardClass, inputClass, mixedBorder, primaryButtonClass, secondaryButtonClass, secondaryText, successText } from '../classes';
import { COPYABLE_PREFIX, type ChannelDefinition } from './channel-definitions';

export interface ChannelCardProps {
  definition: ChannelDefinition;
  binding: ChannelBinding | undefined;
  open: boolean;
  values: Readonly<Record<string, string>>;
  busy: boolean;
  onToggle(): void;
  onChange(key: string, value: string): void;
  onConnect(): void;
  onRemove(bindingId: string): void;
}

function CopyableBlock({ text }: { text: string }) {
  const [feedback, copy] = useCopyFeedback();
  return (
    <div className="relative my-1">
      <pre className="max-h-[80px] overflow-auto whitespace-pre-wrap break-all rounded-md bg-[var(--color-code-bg)] p-2 pr-16 font-mono text-[10px] text-[var(--color-text)]" data-testid="copyable-block">
        {text}
      </pre>
      <button type="button" className={`${secondaryButtonClass} absolute right-1.5 top-1.5 !px-2 !py-0.5`} onClick={() => copy(text)}>
        {feedback === 'copied' ? 'Copied' : feedback === 'failed' ? 'Copy failed' : 'Copy'}
      </button>
    </div>
  );
}

export function ChannelCard(props: ChannelCardProps) {
  const { definition, binding, open, values, busy } = props;
  const head = (
    <>
      <span className="flex h-8 w-8 items-center justify-center rounded-lg bg-[var(--color-bg-tertiary)] font-semibold">{definition.icon}</span>
      <span className="font-medium">{definition.name}</span>
    </>
  );

  if (binding) {
    return (
      <div className={cardClass} style={mixedBorder('--color-success', 22)} data-testid={`channel-${definition.type}`}>
        <div className="flex items-center gap-3">
          {head}
          <span className={`text-xs ${successText}`}>{definition.activeLabel(binding.config)}</span>
          <span className="ml-auto rounded-full bg-[var(--color-bg-tertiary)] px-2 py-0.5 text-[10px] font-medium text-[var(--color-success)]">Active</span>
          <button type="button" className={secondaryButtonClass} onClick={() => props.onRemove(binding.id)}>
            Remove
          </button>
        </div>
        <div className={`mt-2 text-xs ${secondaryText}`}>→ {definition.howToUse(binding.config)}</div>
      </div>
    );
  }

  const missing = definition.fields.some((f) => f.required && (values[f.key] ?? '').trim() === '');
  return (
    <div className={`${cardClass} border-dashed`} data-testid={`channel-${definition.type}`}>
      <div className="flex items-center gap-3">
        {head}
        <span className={`text-xs ${secondaryText}`}>{definition.description}</span>
        <button type="button" className={`${secondaryButtonClass} ml-auto`} onClick={props.onToggle}>
          {open ? 'Cancel' : 'Set Up'}
        </button>
      </div>
      {open && (
        <div className="mt-3 flex flex-col gap-3">
          <div className="rounded-lg border border-[var(--color-border)] bg-[var(--color-bg-secondary)] p-3 text-xs leading-relaxed text-[var(--color-text)]">
            {definition.setupSteps.map((step) =>
              step.startsWith(COPYABLE_PREFIX) ? (
                <CopyableBlock key={step} text={step.slice(COPYABLE_PREFIX.length)} />
              ) : (
                <div key={step}>{step}</div>
              ),
            )}
          </div>
          {definition.fields.map((field) => (
            <label key={field.key} className="flex flex-col gap-1 text-xs font-medium">
              {field.label + (field.required ? ' *' : '')}
              <input
                className={inputClass}
                type={field.type}
                placeholder={field.placeholder}
                autoComplete="off"
                spellCheck={false}
                value={values[field.key] ?? ''}
                onChange={(e) => props.onChange(field.key, e.target.value)}
              />
            </label>
          ))}
          <button type="button" className={primaryButtonClass} disabled={busy || missing} onClick={props.onConnect}>
            {busy ? 'Connecting...' : 'Connect'}
          </button>
        </div>
      )}
    </div>
  );
}
