// The API client: the one way screens reach the local server and the desktop program.
export {
  DEFAULT_API_BASE,
  SERVER_NOT_READY_TEXT,
  apiFetch,
  askProgramHealth,
  cloudKeysHeaderValue,
  cloudModelPrefixes,
  getAuthHeaders,
  heldForTheProgramsWord,
  invokeWithApiUrl,
  isCloudModel,
  isDesktopShell,
  loadApiBase,
  messageOf,
  readCloudApiKeys,
  readDetail,
  readJson,
  readStoredSettings,
  resolveApiBase,
  resolveResearchBase,
  serverFetch,
  untilServerTrusted,
  UnreadableAnswerError,
  type CloudApiKeys,
} from './core';
export { currentServerWord, subscribeServerWord, type BootWord, type ServerWord } from './server-word';
export { deleteModel, listModels, preloadModel, pullModel } from './models';
export {
  checkHealth,
  getBackendBootStatus,
  getEnergy,
  getNetworkSettings,
  getSavings,
  getSearchKeyStatus,
  getServerInfo,
  getTelemetryStats,
  setNetworkPolicy,
  setSearchKey,
  type SearchProvider,
} from './server';
export { getSpeechHealth, transcribeAudio } from './speech';
export {
  bindChannel,
  createManagedAgent,
  getAgentMemory,
  getAgentTraces,
  getStorageStats,
  listChannelBindings,
  listManagedAgents,
  unbindChannel,
  type AgentMemoryAnswer,
  type AgentTracesAnswer,
} from './agents';
export { coordinateAgents, toApiError, type CoordinatorDoneEvent, type CoordinatorFailure } from './coordinate';
export {
  buildLeaderboardEntry,
  leaderboardApiKey,
  leaderboardBaseUrl,
  upsertLeaderboardEntry,
  type LeaderboardEntry,
  type OptInValues,
} from './leaderboard';
export * from './stubs';
export { getOverlayConversation, saveCloudKey, saveSpeechConfig } from './shell-commands';
export { maskKey, readProviderKey, saveProviderKey, type CloudKeySlot } from './cloud-keys';
export type * from '../records';
