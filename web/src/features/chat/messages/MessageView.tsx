// One chat message: a plain bubble for the user, rendered markdown with its
// trace, tool calls, digest player and telemetry for a reply.
import { memo, useEffect, useMemo } from 'react';
import { AgentMessage } from './AgentMessage';
import { AgentSections } from './AgentSections';
import { isAgentMessage, isAnalysisText, parseAgentSections } from './agent-text';
import { AudioPlayer } from './AudioPlayer';
import { citableSources } from '../markdown/citations';
import { CopyMessageButton } from './CopyMessageButton';
import { MessageMarkdown, useMarkdownModule } from '../markdown/MessageMarkdown';
import { sameMessage, type ViewMessage } from './message-types';
import { ResearchTrace } from './ResearchTrace';
import { stripThinking } from './strip-thinking';
import { TelemetryFooter } from './TelemetryFooter';
import { ToolCallCard } from './ToolCallCard';
import { UserBubble } from './UserBubble';
import { storedCopyDrawn, useLiveText } from '../streams/live-reply';

function ReplyBody({ text, message, growing }: { text: string; message: ViewMessage; growing: boolean }) {
  const sourcesKey = JSON.stringify(message.researchSources ?? []);
  // Rebuilt only when the sources change, so finished blocks keep their output.
  const sources = useMemo(() => citableSources(JSON.parse(sourcesKey) as ViewMessage['researchSources']), [sourcesKey]);
  if (isAgentMessage(text)) return <AgentMessage content={text} />;
  const hasNumberedSource = (message.researchSources ?? []).some((s) => typeof s.ref === 'number');
  const citations = hasNumberedSource ? sources : undefined;
  // A text whose sections all fail to parse is still shown, as plain markdown.
  const sections = parseAgentSections(text);
  if (sections.length > 0) return <AgentSections sections={sections} sources={citations} />;
  if (isAnalysisText(text)) {
    return (
      <div className="rounded-lg border-2 border-[var(--color-accent,#10b981)] bg-[var(--color-bg-secondary)] p-4">
        <MessageMarkdown text={text} sources={citations} growing={growing} />
      </div>
    );
  }
  return text === '' ? null : <MessageMarkdown text={text} sources={citations} growing={growing} />;
}

/** Stored data may come from elsewhere (an imported conversation): the same URL filter as the text. */
function DigestAudio({ url }: { url: string }) {
  const markdown = useMarkdownModule();
  return markdown ? <AudioPlayer src={markdown.defaultUrlTransform(url)} /> : null;
}

interface MessageViewProps {
  message: ViewMessage;
  live?: boolean;
}

function MessageViewInner({ message, live = false }: MessageViewProps) {
  // A streaming reply is drawn from memory; the stored copy trails behind it.
  const liveContent = useLiveText(message.id);
  useEffect(() => {
    if (liveContent !== undefined) storedCopyDrawn(message.id, message.content);
  }, [liveContent, message.id, message.content]);
  if (message.role === 'user') return <UserBubble id={message.id} content={message.content} />;
  const text = stripThinking(liveContent ?? message.content);
  const traces = message.researchTraces ?? [];
  return (
    <div className="group" data-role="assistant" data-message-id={message.id}>
      {(message.isResearch === true || traces.length > 0) && (
        <ResearchTrace traces={traces} live={live} hasContent={text !== ''} />
      )}
      {(message.toolCalls ?? []).length > 0 && (
        <div className="mb-3 flex flex-col gap-2">
          {message.toolCalls?.map((call) => (
            <ToolCallCard key={call.id} call={call} />
          ))}
        </div>
      )}
      {message.audio?.url && <DigestAudio url={message.audio.url} />}
      <ReplyBody text={text} message={message} growing={liveContent !== undefined} />
      <div className="mt-1 flex">
        <CopyMessageButton text={text} />
      </div>
      <TelemetryFooter usage={message.usage} telemetry={message.telemetry} research={message.isResearch === true} />
    </div>
  );
}

/** Finished messages are not drawn again while a reply streams below them. */
export const MessageView = memo(
  MessageViewInner,
  (prev, next) => prev.live === next.live && sameMessage(prev.message, next.message),
);
