import { Outlet } from 'react-router';
import { isDesktopShell } from '../../../lib/api';
import { useServerWord } from '../../../lib/use-server-word';
import { useAppStore } from '../../../store';
import { ApprovalsBell } from '../hud/ApprovalsBell';
import { Backdrop } from './Backdrop';
import { BackendBanner } from '../backend/BackendBanner';
import { shouldShowBackendBanner } from '../backend/backend-banner-rule';
import { HudBar } from '../hud/HudBar';
import { Sidebar } from '../sidebar/Sidebar';
import { useBackendHealth } from '../backend/use-backend-health';
import { useHealthReporter } from '../backend/use-server-data-reload';

/** The frame around every page; it stays mounted while the routes change. */
export function AppLayout() {
  const reportHealth = useHealthReporter();
  const { health, bootState } = useBackendHealth(reportHealth);
  const sidebarOpen = useAppStore((s) => s.sidebarOpen);
  const bootMessage = useServerWord().boot?.message ?? null;
  const showBanner = shouldShowBackendBanner(isDesktopShell(), health, bootState, bootMessage);

  return (
    <div data-page-layer className="relative flex h-full w-full flex-col pt-[3px]" style={{ background: 'var(--color-bg)' }}>
      <Backdrop />
      <HudBar apiReachable={health} />
      <ApprovalsBell />
      {showBanner && <BackendBanner detail={bootMessage} />}
      {/* No z-index here: a stacking context would keep the side bar's own
          button under the banner. Tree order already paints it over the backdrop. */}
      <div className="relative flex min-h-0 flex-1">
        <Sidebar />
        {sidebarOpen && (
          <div
            data-testid="sidebar-dim"
            aria-hidden="true"
            onClick={() => useAppStore.getState().setSidebarOpen(false)}
            className="fixed inset-0 z-20 bg-black/40 md:hidden"
          />
        )}
        <main className="relative flex min-w-0 flex-1 flex-col overflow-hidden">
          <Outlet />
        </main>
      </div>
    </div>
  );
}
