// The coordinator's analysis split into one card per agent section.
import type { AgentSection } from './agent-text';
import { MessageMarkdown } from '../markdown/MessageMarkdown';
import type { SourcesByRef } from '../markdown/citations';

interface AgentSectionsProps {
  sections: readonly AgentSection[];
  /** The message's numbered sources: markers in every section link to them. */
  sources?: SourcesByRef;
}

export function AgentSections({ sections, sources }: AgentSectionsProps) {
  return (
    <div className="flex flex-col gap-3">
      {sections.map((section, i) => (
        <div
          key={i}
          className="rounded-lg border border-[var(--color-border)] bg-[var(--color-bg-secondary)] p-3"
          data-testid="agent-section"
        >
          <div className="mb-1 text-xs font-semibold">{section.name} Agent</div>
          <MessageMarkdown text={section.text} sources={sources} />
        </div>
      ))}
    </div>
  );
}
