import { useCallback, useState } from 'react';
import { Route, Routes } from 'react-router';
import { ChatRoute } from './features/chat/page/ChatRoute';
import { AppLayout } from './features/frame/app/AppLayout';
import {
  AgentsPage,
  DashboardPage,
  DataSourcesPage,
  GetStartedPage,
  LogsPage,
  ModelPalette,
  OptInModal,
  SettingsPage,
  usePreloadScreens,
} from './features/frame/app/lazy-screens';
import { ToastHost } from './features/frame/app/ToastHost';
import { useModelList } from './features/frame/backend/use-model-list';
import { useOverlayImport } from './features/frame/backend/use-overlay-import';
import { useSavingsSync } from './features/frame/backend/use-savings-sync';
import { HealthReportContext, useServerDataReload } from './features/frame/backend/use-server-data-reload';
import { useServerInfo } from './features/frame/backend/use-server-info';
import { useShortcuts } from './features/frame/app/use-shortcuts';
import { useThemeClass } from './features/frame/app/use-theme-class';
import { useOptInPrompt } from './features/optin/use-opt-in-prompt';
import { UpdateBanner } from './features/update/UpdateBanner';
import { useAppOpenedEvent, useModelChangeTracking } from './lib/analytics';
import { STORAGE_KEYS, readKey, useAppStore, writeKey } from './store';

const readStartupPageSeen = () => Boolean(readKey(STORAGE_KEYS.startupPageSeen));

export function App() {
  const [startupPageSeen, setStartupPageSeen] = useState(readStartupPageSeen);
  const commandPaletteOpen = useAppStore((s) => s.commandPaletteOpen);
  const optInModalOpen = useAppStore((s) => s.optInModalOpen);
  const { reloadToken, reportHealth, reportLoad } = useServerDataReload();

  useThemeClass();
  useOverlayImport();
  useModelList(reloadToken, reportLoad);
  useServerInfo(reloadToken, reportLoad);
  useSavingsSync();
  useOptInPrompt();
  useModelChangeTracking();
  useAppOpenedEvent();
  useShortcuts();
  usePreloadScreens();

  const dismissStartupPage = useCallback(() => {
    setStartupPageSeen(true);
    try {
      writeKey(STORAGE_KEYS.startupPageSeen, '1');
    } catch (error) {
      // The page still counts as seen for this session.
      console.error('[App] Failed to store the welcome page as seen', error);
    }
  }, []);

  const welcome = <GetStartedPage onDismiss={dismissStartupPage} />;

  return (
    <>
      <UpdateBanner />
      <HealthReportContext.Provider value={reportHealth}>
        <Routes>
          <Route element={<AppLayout />}>
            <Route index element={startupPageSeen ? <ChatRoute /> : welcome} />
            <Route path="dashboard" element={<DashboardPage />} />
            <Route path="settings" element={<SettingsPage />} />
            <Route path="get-started" element={welcome} />
            <Route path="data-sources" element={<DataSourcesPage />} />
            <Route path="agents" element={<AgentsPage />} />
            <Route path="logs" element={<LogsPage />} />
          </Route>
        </Routes>
      </HealthReportContext.Provider>
      <ToastHost />
      {commandPaletteOpen && <ModelPalette />}
      {optInModalOpen && <OptInModal onClose={() => useAppStore.getState().setOptInModalOpen(false)} />}
    </>
  );
}
