// One agent's stored traces and memories, each as a table under an agent bar.
import type { ReactNode } from 'react';
import type { AgentMemoryEntry, AgentTrace } from '../../lib/records';
import { useAgentMemory, useAgentTraces } from './use-agent-storage';

interface AgentTabProps {
  agent: string;
  onAgentChange: (agent: string) => void;
}

function localDateTime(value: unknown): string {
  return new Date(value as string).toLocaleString('en-US');
}

interface Column<T> {
  header: string;
  cell: (row: T) => ReactNode;
  className?: string;
}

interface AgentSectionProps<T> extends AgentTabProps {
  buttonText: string;
  onLoad: () => void;
  error: string | null;
  loading: boolean;
  loadingText: string;
  rows: T[];
  rowKey: (row: T) => string;
  columns: Array<Column<T>>;
  emptyText: string;
  tableClass: string;
  noun: string;
}

function AgentSection<T>(props: AgentSectionProps<T>) {
  const { agent, onAgentChange, onLoad, error, loading, rows } = props;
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
          {props.buttonText}
        </button>
      </div>
      {error && <div className="storage-error">⚠️ {error}</div>}
      {loading && <div className="storage-loading">{props.loadingText}</div>}
      {/* A failed request is not an empty list. */}
      {!loading && !error && rows.length === 0 && <div className="storage-empty">{props.emptyText}</div>}
      {rows.length > 0 && (
        <>
          <div className={props.tableClass}>
            <table>
              <thead>
                <tr>
                  {props.columns.map((column) => (
                    <th key={column.header}>{column.header}</th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {rows.map((row) => (
                  <tr key={props.rowKey(row)}>
                    {props.columns.map((column) => (
                      <td key={column.header} className={column.className}>
                        {column.cell(row)}
                      </td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <div className="table-footer">
            Showing {rows.length} {props.noun}
          </div>
        </>
      )}
    </div>
  );
}

const TRACE_COLUMNS: Array<Column<AgentTrace>> = [
  { header: 'ID', cell: (trace) => trace.id },
  { header: 'Agent', cell: (trace) => trace.agent },
  { header: 'Duration (ms)', cell: (trace) => trace.duration_ms },
  { header: 'Timestamp', cell: (trace) => localDateTime(trace.timestamp) },
  { header: 'Compressed', cell: (trace) => (trace.is_compressed ? '✅' : '❌') },
];

const MEMORY_COLUMNS: Array<Column<AgentMemoryEntry>> = [
  { header: 'ID', cell: (memory) => memory.id },
  { header: 'Agent', cell: (memory) => memory.agent },
  { header: 'Summary', cell: (memory) => memory.summary || '(no summary)', className: 'memory-summary' },
  { header: 'Timestamp', cell: (memory) => localDateTime(memory.timestamp) },
  { header: 'Status', cell: (memory) => (memory.is_archived ? '📦 Archived' : '✅ Active') },
];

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
      rows={traces}
      rowKey={(trace) => trace.id}
      columns={TRACE_COLUMNS}
      emptyText="No traces found for this agent"
      tableClass="traces-table"
      noun="traces"
    />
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
      rows={memories}
      rowKey={(memory) => memory.id}
      columns={MEMORY_COLUMNS}
      emptyText="No memories found for this agent"
      tableClass="memories-table"
      noun="memories"
    />
  );
}
