import { useMemo } from 'react';
import { Download, Monitor } from 'lucide-react';
import { releaseDownloadBase } from '../../lib/build-links';
import { detectDownloadPlatform, downloadUrl, splitDownloads } from './page-mode';

/** The installer for this computer first, the others as small links. */
export function DownloadCard() {
  const { primary, alternatives } = useMemo(
    () => splitDownloads(detectDownloadPlatform(navigator.platform ?? '', navigator.userAgent ?? '')),
    [],
  );
  return (
    <div
      className="flex flex-col items-center gap-3 rounded-xl border p-6 text-center"
      style={{ background: 'var(--color-surface)', borderColor: 'var(--color-border)' }}
    >
      <span className="inline-flex items-center gap-2 font-semibold" style={{ color: 'var(--color-text)' }}>
        <Monitor size={18} />
        Desktop App
      </span>
      <p className="text-sm" style={{ color: 'var(--color-text-secondary)' }}>
        One-click install. Bundles Ollama and the server — no setup required.
      </p>
      <a
        href={downloadUrl(releaseDownloadBase, primary.file)}
        className="inline-flex items-center gap-2 rounded-lg px-5 py-2.5 text-sm font-medium hover:opacity-90"
        style={{ background: 'var(--color-accent)', color: 'var(--color-on-accent)' }}
      >
        <Download size={16} />
        Download for {primary.label}
      </a>
      <p className="flex flex-wrap justify-center gap-x-2 text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
        Or
        {alternatives.map((option) => (
          <a
            key={option.id}
            href={downloadUrl(releaseDownloadBase, option.file)}
            className="underline hover:text-[var(--color-accent)]"
          >
            {option.shortLabel}
          </a>
        ))}
      </p>
    </div>
  );
}
