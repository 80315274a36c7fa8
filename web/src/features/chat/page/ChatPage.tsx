// The open conversation: banner, messages (or a greeting), typing indicator
// and the input at the bottom.
import { useRef } from 'react';
import { PanelRightClose, PanelRightOpen } from 'lucide-react';
import { useAppStore } from '../../../store';
import { DataSourceBanner } from './DataSourceBanner';
import { EmptyState } from './EmptyState';
import { FarMessages } from '../messages/FarMessages';
import { InputArea } from '../input/InputArea';
import { MarkdownWarmUp } from '../markdown/MarkdownWarmUp';
import { MessageView } from '../messages/MessageView';
import { TypingIndicator } from '../messages/TypingIndicator';
import { ScrollRootContext } from '../shared/scroll-root';
import { useFollowEnd } from './use-follow-end';
import { useMessageWindow } from './use-message-window';
import { useShownMessages } from './use-shown-messages';

function panelTitle(open: boolean): string {
  const mac = typeof navigator !== 'undefined' && navigator.platform.includes('Mac');
  return `${open ? 'Hide' : 'Show'} system panel (${mac ? '⌘' : 'Ctrl'}+I)`;
}

function PanelButton() {
  const open = useAppStore((s) => s.systemPanelOpen);
  return (
    // Clear of the approvals bell, which the frame keeps fixed at the top right.
    <div className="flex justify-end pr-14 pt-2">
      <button
        type="button"
        title={panelTitle(open)}
        className="text-[var(--color-text-tertiary)]"
        onClick={() => useAppStore.getState().toggleSystemPanel()}
      >
        {open ? <PanelRightClose size={16} /> : <PanelRightOpen size={16} />}
      </button>
    </div>
  );
}

function MessageList() {
  const { activeId, messages } = useShownMessages();
  const streaming = useAppStore((s) => s.streamState.isStreaming);
  const phase = useAppStore((s) => s.streamState.phase);
  // Only whether text has begun matters here; the list is not redrawn per piece.
  const awaitingText = useAppStore((s) => s.streamState.content === '');
  const area = useRef<HTMLDivElement>(null);
  const column = useRef<HTMLDivElement>(null);
  const listShown = messages.length > 0 || streaming;
  const { onScroll } = useFollowEnd(area, column, listShown, [activeId, listShown]);
  const { fullFrom, full, groups, watch } = useMessageWindow(activeId, messages, area);
  const last = messages[messages.length - 1];
  const showTyping = streaming && awaitingText && !(last?.role === 'assistant' && last.isResearch === true);

  // Strict containment: the area's size comes from the page, not from the
  // messages, so a growing reply lays out and repaints only inside it. Where
  // the window paints in software, each scroll while following a reply would
  // otherwise redraw the side bar and the input beside it as well.
  return (
    <ScrollRootContext.Provider value={area}>
      <div
        ref={area}
        onScroll={onScroll}
        className="min-h-0 flex-1 overflow-y-auto [contain:strict]"
        data-testid="message-area"
      >
        {!listShown ? (
          <EmptyState />
        ) : (
          <div ref={column} className="mx-auto flex max-w-[var(--chat-max-width)] flex-col gap-4 px-4 py-6">
            {groups.map(({ start, end }) => (
              // Keyed by conversation too: a group is watched from when it
              // comes, and one kept for another conversation near the view
              // would never be seen coming near.
              <FarMessages
                key={`${activeId ?? ''}:${start}`}
                messages={messages.slice(start, end)}
                full={full}
                watch={watch}
              />
            ))}
            {messages.slice(fullFrom).map((message, i) => (
              <MessageView
                key={message.id}
                message={message}
                live={streaming && fullFrom + i === messages.length - 1 && message.role === 'assistant'}
              />
            ))}
            {showTyping && (
              <div className="mb-4 self-start">
                <TypingIndicator phase={phase} />
              </div>
            )}
          </div>
        )}
      </div>
    </ScrollRootContext.Provider>
  );
}

export function ChatPage() {
  // Size and layout containment: the page's size comes from the chat row, so
  // its own changes are laid out inside it. The orb's motion (scale and
  // rotation) needs a layout pass where the window paints in software; with
  // the growing reply's message area as a second, separate root, the engine
  // would lay out and repaint across the whole window instead of just this page.
  return (
    <div className="flex h-full min-w-0 flex-1 flex-col [contain:size_layout]">
      <MarkdownWarmUp />
      <PanelButton />
      <DataSourceBanner />
      <MessageList />
      <InputArea />
    </div>
  );
}
