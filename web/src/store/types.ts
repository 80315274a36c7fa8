// Shapes of the shared state and of what the page keeps in local storage.
import type { ModelInfo, SavingsSummary, ServerInfo, ConnectorState, TokenUsage } from '../lib/records';
import type { ResearchSource } from '../lib/streams';

export type { ResearchSource };

export interface ToolCall {
  id: string;
  tool: string;
  /** As received; as a rule a JSON text. */
  arguments: string;
  status: 'running' | 'success' | 'error';
  latency?: number;
  /** As received: as a rule text, but a server may send any JSON value. */
  result?: unknown;
}

export interface ResearchTrace {
  id: string;
  query: string;
  person?: string;
  timeRange?: string | { start?: string; end?: string };
  status: 'pending' | 'complete';
  numHits?: number;
  topTitles?: string[];
}

export interface MessageTelemetry {
  engine?: string;
  model_id?: string;
  total_ms?: number;
  ttft_ms?: number;
  tokens_per_sec?: number;
  complexity_score?: number;
  complexity_tier?: string;
  suggested_max_tokens?: number;
}

export interface ChatMessage {
  id: string;
  role: 'user' | 'assistant';
  /** Markdown for assistant messages. */
  content: string;
  timestamp: number;
  isResearch?: boolean;
  toolCalls?: ToolCall[];
  usage?: TokenUsage;
  telemetry?: MessageTelemetry;
  audio?: { url: string };
  researchTraces?: ResearchTrace[];
  researchSources?: ResearchSource[];
}

export interface Conversation {
  id: string;
  title: string;
  createdAt: number;
  updatedAt: number;
  model: string;
  messages: ChatMessage[];
}

export interface ConversationDocument {
  version: 1;
  /** Keyed by id; key order is creation order. */
  conversations: Record<string, Conversation>;
  activeId: string | null;
}

export type ThemeSetting = 'system' | 'light' | 'dark';
export type FontSizeSetting = 'small' | 'default' | 'large';

export interface InterfaceSettings {
  theme: ThemeSetting;
  apiUrl: string;
  apiKey: string;
  fontSize: FontSizeSetting;
  defaultModel: string;
  defaultAgent: string;
  temperature: number;
  maxTokens: number;
  speechEnabled: boolean;
  streamingEnabled: boolean;
}

export const DEFAULT_SETTINGS: Readonly<InterfaceSettings> = Object.freeze({
  theme: 'system',
  apiUrl: '',
  apiKey: '',
  fontSize: 'default',
  defaultModel: '',
  defaultAgent: '',
  temperature: 0.7,
  maxTokens: 4096,
  speechEnabled: true,
  streamingEnabled: false,
});

export interface StreamState {
  isStreaming: boolean;
  phase: string;
  elapsedMs: number;
  activeToolCalls: ToolCall[];
  content: string;
}

export const IDLE_STREAM_STATE: Readonly<StreamState> = Object.freeze({
  isStreaming: false,
  phase: '',
  elapsedMs: 0,
  activeToolCalls: [],
  content: '',
});

export interface LogEntry {
  timestamp: number;
  level: 'info' | 'error';
  category: 'chat' | 'tool' | 'model';
  message: string;
}

export interface LiveEnergy {
  power_w: number;
  energy_j: number;
  duration_s: number;
}

export interface AppStateFields {
  conversations: Conversation[];
  activeId: string | null;
  messages: ChatMessage[];
  streamState: StreamState;
  models: ModelInfo[];
  selectedModel: string;
  serverInfo: ServerInfo | null;
  savings: SavingsSummary | null;
  settings: InterfaceSettings;
  commandPaletteOpen: boolean;
  sidebarOpen: boolean;
  systemPanelOpen: boolean;
  optInEnabled: boolean;
  optInDisplayName: string;
  optInEmail: string;
  optInAnonId: string;
  optInModalSeen: boolean;
  optInModalOpen: boolean;
  deepResearch: boolean;
  liveEnergy: LiveEnergy | null;
  cachedConnectors: ConnectorState[] | null;
  logEntries: LogEntry[];
  modelLoading: boolean;
}

/** Optional members `updateLastAssistant` may replace; absent or null leaves a member as it is. */
export interface AssistantExtras {
  toolCalls?: ToolCall[] | null;
  usage?: TokenUsage | null;
  telemetry?: MessageTelemetry | null;
  audio?: { url: string } | null;
  researchTraces?: ResearchTrace[] | null;
  researchSources?: ResearchSource[] | null;
}

export interface AppActions {
  loadConversations(): void;
  /** Answers the new id, or "" when it could not be stored. */
  createConversation(model?: string): string;
  selectConversation(id: string): void;
  deleteConversation(id: string): void;
  /** Answers whether the message was stored (false: storage refused it, or no such conversation). */
  addMessage(conversationId: string, message: ChatMessage): boolean;
  /** `addMessage` for several messages at once, in one write: all are stored or none. */
  addMessages(conversationId: string, messages: ChatMessage[]): boolean;
  updateLastAssistant(
    conversationId: string,
    content: string,
    toolCalls?: ToolCall[] | null,
    usage?: TokenUsage | null,
    telemetry?: MessageTelemetry | null,
    audio?: { url: string } | null,
    researchTraces?: ResearchTrace[] | null,
    researchSources?: ResearchSource[] | null,
  ): void;
  updateMessage(conversationId: string, messageId: string, content: string, telemetry?: MessageTelemetry | null): void;
  importOverlayConversation(): Promise<void>;
  setStreamState(partial: Partial<StreamState>): void;
  resetStream(): void;
  setDeepResearch(on: boolean): void;
  setModels(models: ModelInfo[]): void;
  setSelectedModel(id: string): void;
  setServerInfo(info: ServerInfo | null): void;
  setSavings(summary: SavingsSummary | null): void;
  setLiveEnergy(value: LiveEnergy | null): void;
  setCachedConnectors(list: ConnectorState[] | null): void;
  setCommandPaletteOpen(open: boolean): void;
  setSidebarOpen(open: boolean): void;
  setOptInModalOpen(open: boolean): void;
  setModelLoading(on: boolean): void;
  toggleSidebar(): void;
  toggleSystemPanel(): void;
  incrementSavings(usage: TokenUsage): void;
  updateSettings(partial: Partial<InterfaceSettings>): void;
  addLogEntry(entry: LogEntry): void;
  clearLogs(): void;
  setOptIn(enabled: boolean, displayName: string, email: string): void;
  markOptInModalSeen(): void;
}

export type AppState = AppStateFields & AppActions;
