// The screens besides the chat are evaluated on demand, so the chat input does
// not wait for their code. Their module loads when the page is idle after its
// first paint, or as soon as the pointer or focus reaches the navigation, so a
// screen opened afterwards draws in the same frame; one opened earlier (a
// first start's welcome page, a reload on another route) shows once its code
// is there.
import { useEffect, type ComponentType } from 'react';
import { lazyModule } from '../../../lib/lazy-module';
import { whenIdle } from '../../../lib/when-idle';

type Screens = typeof import('./screens');

const screens = lazyModule('screens', () => import('./screens'));

/** Loads the screens' module; a failure is left to the next use. */
export function preloadScreens(): Promise<void> {
  return screens.load().then(
    () => undefined,
    () => undefined,
  );
}

/** Loads the screens once the page is idle after its first paint. */
export function usePreloadScreens(): void {
  useEffect(() => whenIdle(() => void preloadScreens(), 2000), []);
}

/** A stand-in with the screen's own props that draws it once its code is there. */
function onDemand<K extends keyof Screens>(name: K): Screens[K] {
  function Screen(props: object) {
    const module = screens.useModule();
    if (!module) return null;
    const Component = module[name] as ComponentType<object>;
    return <Component {...props} />;
  }
  Screen.displayName = name;
  return Screen as unknown as Screens[K];
}

export const AgentsPage = onDemand('AgentsPage');
export const DashboardPage = onDemand('DashboardPage');
export const DataSourcesPage = onDemand('DataSourcesPage');
export const LogsPage = onDemand('LogsPage');
export const OptInModal = onDemand('OptInModal');
export const ModelPalette = onDemand('ModelPalette');
export const SettingsPage = onDemand('SettingsPage');
export const GetStartedPage = onDemand('GetStartedPage');
