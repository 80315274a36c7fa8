import { documentationUrl, projectSiteUrl } from '../../lib/build-links';
import { SettingsSection } from './SettingsSection';

export function AboutCard() {
  return (
    <SettingsSection title="About">
      <p className="text-sm" style={{ color: 'var(--color-text-secondary)' }}>
        <span className="font-semibold" style={{ color: 'var(--color-text)' }}>
          Kavelund
        </span>{' '}
        A resilient, production-ready multi-agent orchestrator for autonomous engineering workflows. Features
        contract-driven communication and built-in regression testing.
      </p>
      <div className="mt-3 flex gap-4 text-sm">
        {[
          ['Project site', projectSiteUrl],
          ['Documentation', documentationUrl],
        ].map(([label, href]) => (
          <a key={label} href={href} target="_blank" rel="noopener noreferrer" style={{ color: 'var(--color-accent)' }}>
            {label}
          </a>
        ))}
      </div>
    </SettingsSection>
  );
}
