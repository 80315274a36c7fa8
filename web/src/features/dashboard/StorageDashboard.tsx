// Storage statistics and, for one agent, its stored traces and memories.
import { useState } from 'react';
import { AgentMemoryTab, AgentTracesTab } from './AgentTabs';
import { StorageStatsTab } from './StorageStatsTab';
import { useStorageStats } from './use-storage-stats';

type StorageTab = 'stats' | 'traces' | 'memory';

const TABS: Array<[StorageTab, string]> = [
  ['stats', 'Statistics'],
  ['traces', 'Traces'],
  ['memory', 'Memory'],
];

export function StorageDashboard() {
  const [tab, setTab] = useState<StorageTab>('stats');
  const [agent, setAgent] = useState('coordinator');
  const { stats, loading, error } = useStorageStats();

  return (
    <div className="storage-dashboard">
      <div className="storage-header">
        <h2>📊 Database Storage Dashboard</h2>
        <div className="storage-tabs" role="tablist">
          {TABS.map(([id, label]) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={tab === id}
              className={tab === id ? 'tab active' : 'tab'}
              onClick={() => setTab(id)}
            >
              {label}
            </button>
          ))}
        </div>
      </div>
      {error && <div className="storage-error">⚠️ {error}</div>}
      {tab === 'stats' && <StorageStatsTab stats={stats} loading={loading} />}
      {tab === 'traces' && <AgentTracesTab agent={agent} onAgentChange={setAgent} />}
      {tab === 'memory' && <AgentMemoryTab agent={agent} onAgentChange={setAgent} />}
    </div>
  );
}
