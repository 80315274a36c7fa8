// One agent's stored traces and memories, each as a table under an agent bar.
import type { ReactNode } from 'react';
import { useAgentMemory, useAgentTraces } from './use-agent-storage';

interface AgentTabProps {
  agent: string;
  onAgentChange: (agent: string) => void;
}

function localDateTime(value: unknown): string {
  return new Date(value as string).toLocaleString('en-US');
}

interface AgentSectionProps extends AgentTabProps {
  buttonText: string;
  onLoad: () => void;
  error: string | null;
  loading: boolean;
  loadingText: string;
  count: number;
  emptyText: string;
  tableClass: string;
  noun: string;
  children: ReactNode;
}

function AgentSection(props: AgentSectionProps) {
  const { agent, onAgentChange, buttonText, onLoad, error, loading, count } = props;
  return (
    <div className="agent-section">
      <div className="agent-selector">
        <label htmlFor="storage-agent">Agent:</label>
        <input
          id="storage-agent"
          type="text"
          value={agent}
          placeholder="Enter agent name or ID"
          onChange={(event) => onAgentChange(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') onLoad();
          }}
        />
        <button type="button" onClick={onLoad}>
          {buttonText}
        </button>
      </div>
      {error && <div className="storage-error">⚠️ {error}</div>}
      {loading && <div className="storage-loading">{props.loadingText}</div>}
      {/* A failed request is not an empty list. */}
      {!loading && !error && count === 0 && <div className="storage-empty">{props.emptyText}</div>}
      {count > 0 && (
        <>
          <div className={props.tableClass}>{props.children}</div>
          <div className="table-footer">
            Showing {count} {props.noun}
          </div>
        </>
      )}
    </div>
  );
}

export function AgentTracesTab({ agent, onAgentChange }: AgentTabProps) {
  const { traces, loading, error, refetch } = useAgentTraces(agent);
  return (
    <AgentSection
      agent={agent}
      onAgentChange={onAgentChange}
      buttonText="Load Traces"
      onLoad={refetch}
      error={error}
      loading={loading}
      loadingText="Loading traces..."
      count={traces.length}
      emptyText="No traces found for this agent"
      tableClass="traces-table"
      noun="traces"
    >
      <table>
        <thead>
          <tr>
            <th>ID</th>
            <th>Agent</th>
            <th>Duration (ms)</th>
            <th>Timestamp</th>
            <th>Compressed</th>
          </tr>
        </thead>
        <tbody>
          {traces.map((trace) => (
            <tr key={trace.id}>
              <td>{trace.id}</td>
              <td>{trace.agent}</td>
              <td>{trace.duration_ms}</td>
              <td>{localDateTime(trace.timestamp)}</td>
              <td>{trace.is_compressed ? '✅' : '❌'}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </AgentSection>
  );
}

export function AgentMemoryTab({ agent, onAgentChange }: AgentTabProps) {
  const { memories, loading, error, refetch } = useAgentMemory(agent);
  return (
    <AgentSection
      agent={agent}
      onAgentChange={onAgentChange}
      buttonText="Load Memory"
      onLoad={refetch}
      error={error}
      loading={loading}
      loadingText="Loading memory..."
      count={memories.length}
      emptyText="No memories found for this agent"
      tableClass="memories-table"
      noun="memories"
    >
      <table>
        <thead>
          <tr>
            <th>ID</th>
            <th>Agent</th>
            <th>Summary</th>
            <th>Timestamp</th>
            <th>Status</th>
          </tr>
        </thead>
        <tbody>
          {memories.map((memory) => (
            <tr key={memory.id}>
              <td>{memory.id}</td>
              <td>{memory.agent}</td>
              <td className="memory-summary">{memory.summary || '(no summary)'}</td>
              <td>{localDateTime(memory.timestamp)}</td>
              <td>{memory.is_archived ? '📦 Archived' : '✅ Active'}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </AgentSection>
  );
}
