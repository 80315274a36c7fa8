import { useNavigate } from 'react-router';
import { useCopyFeedback, type CopyFeedback } from '../../../lib/use-copy-feedback';
import { runManuallyCommand } from './backend-banner-rule';

const copyLabels: Record<CopyFeedback, string> = {
  idle: 'Copy command',
  copied: 'Copied',
  failed: 'Copy failed',
};

const TITLE = 'Cannot connect to backend';

/** The strip that says the server cannot be reached, why when the program knows, and how to start it by hand. */
export function BackendBanner({ detail = null }: { detail?: string | null }) {
  const navigate = useNavigate();
  const [copyState, copy] = useCopyFeedback();
  const command = runManuallyCommand();

  return (
    <div
      role="alert"
      className="relative z-10 flex flex-col gap-2 border-b py-2 pl-4 pr-14 text-sm"
      style={{
        background: 'color-mix(in srgb, var(--color-error) 10%, transparent)',
        borderColor: 'color-mix(in srgb, var(--color-error) 25%, transparent)',
      }}
    >
      <div className="flex items-center gap-2">
        <span className="h-2 w-2 shrink-0 rounded-full" style={{ background: 'var(--color-error)' }} />
        <span className="font-medium" style={{ color: 'var(--color-error)' }}>
          {TITLE}
        </span>
        {detail && detail !== TITLE && (
          <span className="min-w-0 truncate text-xs" title={detail} style={{ color: 'var(--color-text-secondary)' }}>
            {detail}
          </span>
        )}
        <button
          type="button"
          onClick={() => navigate('/settings')}
          className="ml-auto text-xs underline underline-offset-2"
          style={{ color: 'var(--color-accent)' }}
        >
          Change URL
        </button>
      </div>
      <div className="flex flex-wrap items-center gap-2 text-xs">
        <span style={{ color: 'var(--color-text-secondary)' }}>Run manually:</span>
        <code
          className="min-w-0 flex-1 select-all overflow-x-auto whitespace-nowrap rounded px-2 py-1 font-mono"
          style={{ background: 'var(--color-code-bg)', color: 'var(--color-text)' }}
        >
          {command}
        </code>
        <button
          type="button"
          onClick={() => copy(command)}
          className="rounded border px-2 py-1"
          style={{ borderColor: 'var(--color-border)', color: 'var(--color-text)' }}
        >
          {copyLabels[copyState]}
        </button>
      </div>
    </div>
  );
}
