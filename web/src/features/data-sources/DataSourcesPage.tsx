// "Data Sources, Channels & Memory": connectors and uploads, messaging
// channels bound to the assistant's agent, and the memory backend.
import { useEffect, useState } from 'react';
import { MemoryTab } from './memory/MemoryTab';
import { MessagingTab } from './MessagingTab';
import { SourcesTab } from './sources/SourcesTab';
import { TabBar } from './TabBar';
import { pendingTabRequest, subscribeTabRequests, type DataSourcesTab } from './tab-request';
import { useManagedAgent } from './use-managed-agent';

export function DataSourcesPage() {
  const [tab, setTab] = useState<DataSourcesTab>(() => pendingTabRequest() ?? 'sources');
  useEffect(() => subscribeTabRequests(setTab), []);
  const agent = useManagedAgent(tab === 'messaging');

  return (
    <div className="h-full overflow-y-auto" data-testid="data-sources-page">
      <div className="mx-auto max-w-[52rem] px-6 py-8">
        <h1 className="text-xl font-semibold text-[var(--color-text)]">Data Sources, Channels & Memory</h1>
        <p className="mb-6 mt-1 text-sm text-[var(--color-text-secondary)]">
          Connect personal data so the assistant can search across everything, and set up messaging channels to chat
          from your phone.
        </p>
        <TabBar tab={tab} onSelect={setTab} />
        {tab === 'sources' && <SourcesTab />}
        {tab === 'messaging' && <MessagingTab agent={agent} />}
        {tab === 'memory' && <MemoryTab />}
      </div>
    </div>
  );
}
