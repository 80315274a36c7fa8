// The one store of state shared between screens.
import { bindToReact, createStateContainer } from './state-container';
import { conversationActions, sortConversations } from './conversation-actions';
import { readConversationStore } from './conversation-document';
import { randomUuid } from './ids';
import { STORAGE_KEYS, readKey, writeKey } from './local-storage';
import { loadSettings, saveSettings } from './settings-storage';
import { guardedWrite } from './storage-failures';
import { IDLE_STREAM_STATE, type AppState } from './types';

export const LOG_ENTRY_LIMIT = 500;

export function createAppStore() {
  return createStateContainer<AppState>((set, get) => {
    const document = readConversationStore();
    const active = document.activeId === null ? undefined : document.conversations[document.activeId];
    return {
      conversations: sortConversations(document),
      activeId: document.activeId,
      messages: active ? [...active.messages] : [],
      streamState: { ...IDLE_STREAM_STATE },
      models: [],
      selectedModel: '',
      serverInfo: null,
      savings: null,
      settings: loadSettings(),
      commandPaletteOpen: false,
      sidebarOpen: true,
      systemPanelOpen: true,
      optInEnabled: readKey(STORAGE_KEYS.optIn) === 'true',
      optInDisplayName: readKey(STORAGE_KEYS.displayName) ?? '',
      optInEmail: readKey(STORAGE_KEYS.email) ?? '',
      optInAnonId: readKey(STORAGE_KEYS.anonId) ?? randomUuid(),
      optInModalSeen: readKey(STORAGE_KEYS.optInSeen) === 'true',
      optInModalOpen: false,
      deepResearch: false,
      liveEnergy: null,
      cachedConnectors: null,
      logEntries: [],
      modelLoading: false,

      ...conversationActions(set, get),

      setStreamState: (partial) => set({ streamState: { ...get().streamState, ...partial } }),
      resetStream: () => set({ streamState: { ...IDLE_STREAM_STATE } }),
      setDeepResearch: (on) => set({ deepResearch: on }),
      setModels: (models) => {
        const first = models[0];
        set(get().selectedModel === '' && first ? { models, selectedModel: first.id } : { models });
      },
      setSelectedModel: (id) => set({ selectedModel: id }),
      setServerInfo: (info) => set({ serverInfo: info }),
      setSavings: (summary) => set({ savings: summary }),
      setLiveEnergy: (value) => set({ liveEnergy: value }),
      setCachedConnectors: (list) => set({ cachedConnectors: list }),
      setCommandPaletteOpen: (open) => set({ commandPaletteOpen: open }),
      setSidebarOpen: (open) => set({ sidebarOpen: open }),
      setOptInModalOpen: (open) => set({ optInModalOpen: open }),
      setModelLoading: (on) => set({ modelLoading: on }),
      toggleSidebar: () => set({ sidebarOpen: !get().sidebarOpen }),
      toggleSystemPanel: () => set({ systemPanelOpen: !get().systemPanelOpen }),

      incrementSavings: (usage) => {
        const previous = get().savings;
        const prompt = usage.prompt_tokens ?? 0;
        const completion = usage.completion_tokens ?? 0;
        const total = usage.total_tokens ?? prompt + completion;
        set({
          savings: {
            total_calls: (previous?.total_calls ?? 0) + 1,
            total_prompt_tokens: (previous?.total_prompt_tokens ?? 0) + prompt,
            total_completion_tokens: (previous?.total_completion_tokens ?? 0) + completion,
            total_tokens: (previous?.total_tokens ?? 0) + total,
            local_cost: previous?.local_cost ?? 0,
            per_provider: previous?.per_provider ?? [],
            token_counting_version: previous?.token_counting_version,
          },
        });
      },

      updateSettings: (partial) => {
        const settings = { ...get().settings, ...partial };
        guardedWrite('the settings', () => {
          saveSettings(settings);
          set({ settings });
        });
      },

      addLogEntry: (entry) => {
        const entries = [...get().logEntries, entry];
        set({ logEntries: entries.length > LOG_ENTRY_LIMIT ? entries.slice(-LOG_ENTRY_LIMIT) : entries });
      },
      clearLogs: () => set({ logEntries: [] }),

      setOptIn: (enabled, displayName, email) => {
        guardedWrite('the leaderboard choice', () => {
          writeKey(STORAGE_KEYS.optIn, enabled ? 'true' : 'false');
          writeKey(STORAGE_KEYS.displayName, displayName);
          writeKey(STORAGE_KEYS.email, email);
          writeKey(STORAGE_KEYS.anonId, get().optInAnonId);
          set({ optInEnabled: enabled, optInDisplayName: displayName, optInEmail: email });
        });
      },
      markOptInModalSeen: () => {
        guardedWrite('the leaderboard choice', () => {
          writeKey(STORAGE_KEYS.optInSeen, 'true');
          set({ optInModalSeen: true });
        });
      },
    };
  });
}

/** Created when the script loads, before the boot sequence runs. */
export const useAppStore = bindToReact(createAppStore());
