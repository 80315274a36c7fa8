// Records that the local server answers with. Only the members the interface
// reads are listed; servers may send more.

export interface ModelInfo {
  id: string;
  [member: string]: unknown;
}

export interface ServerInfo {
  model?: string;
  engine?: string;
}

export interface ProviderSavings {
  provider: string;
  total_cost: number;
  energy_wh?: number;
  flops?: number;
}

export interface SavingsSummary {
  total_calls: number;
  total_tokens: number;
  total_prompt_tokens: number;
  total_completion_tokens: number;
  local_cost: number;
  per_provider: ProviderSavings[];
  token_counting_version?: number;
}

export interface EnergySample {
  timestamp: string | number;
  power_w: number;
}

export interface EnergyTelemetry {
  avg_power_w: number;
  total_energy_j: number;
  energy_per_token_j: number;
  cpu_temp_c?: number;
  gpu_temp_c?: number;
  samples: EnergySample[];
}

export interface TelemetryStats {
  total_requests: number;
  total_tokens: number;
}

export interface ConnectorState {
  connector_id: string;
  display_name: string;
  connected: boolean;
  chunks?: number;
}

export interface SyncStatus {
  state: string;
  items_synced?: number;
  items_total?: number;
  oldest_item_date?: string;
  last_sync?: string;
  error?: string;
}

export interface ManagedAgent {
  id: string;
  status: string;
  [member: string]: unknown;
}

export interface SendblueConfig {
  api_key?: string;
  api_secret?: string;
  phone_number?: string;
}

export interface SlackConfig {
  bot_token?: string;
  app_token?: string;
}

export interface ChannelBinding {
  id: string;
  channel_type: 'sendblue' | 'slack' | string;
  config: SendblueConfig & SlackConfig & Record<string, unknown>;
}

export interface StorageStats {
  total_memories: number;
  total_traces: number;
  backend: string;
  error?: string;
}

export interface AgentTrace {
  id: string;
  agent: string;
  duration_ms: number;
  timestamp: string;
  is_compressed: boolean;
}

export interface AgentMemoryEntry {
  id: string;
  agent: string;
  summary: string;
  timestamp: string;
  is_archived: boolean;
}

export interface TraceStep {
  step_type: string;
  duration_ms: number;
  data: Record<string, unknown>;
}

export interface TraceRecord {
  id: string;
  query: string;
  created_at: string;
  steps: TraceStep[];
}

export interface CoordinatorStatus {
  skills: string[];
}

export interface SpecialistStatus {
  name: string;
  subtitle: string;
  skills: string[];
}

export type AgentStatusMap = { coordinator?: CoordinatorStatus } & Record<string, SpecialistStatus | CoordinatorStatus>;

export interface AnalyticsIdentity {
  enabled: boolean;
  key: string;
  anon_id: string;
  host: string;
}

export type BootState = 'starting' | 'ready' | 'failed';

export interface BackendBootStatus {
  state: BootState;
  message: string | null;
}

export interface TokenUsage {
  prompt_tokens?: number;
  completion_tokens?: number;
  total_tokens?: number;
}
