// The window event "switch-tab" picks the page's tab. Other screens send it
// right after navigating here, which may be before the page has mounted, so a
// request is also kept for a moment and read when the page mounts.

export type DataSourcesTab = 'sources' | 'messaging' | 'memory';

export const SWITCH_TAB_EVENT = 'switch-tab';
/** A kept request older than this belongs to an earlier visit and is ignored. */
export const PENDING_REQUEST_MS = 5_000;

const tabs: readonly DataSourcesTab[] = ['sources', 'messaging', 'memory'];
const isTab = (value: unknown): value is DataSourcesTab => tabs.includes(value as DataSourcesTab);

type Listener = (tab: DataSourcesTab) => void;
const listeners = new Set<Listener>();
let pending: { tab: DataSourcesTab; at: number } | null = null;

function onSwitchTab(event: Event): void {
  const { detail } = event as CustomEvent<unknown>;
  if (!isTab(detail)) return;
  if (listeners.size > 0) {
    pending = null;
    for (const listener of listeners) listener(detail);
  } else {
    pending = { tab: detail, at: Date.now() };
  }
}

if (typeof window !== 'undefined') window.addEventListener(SWITCH_TAB_EVENT, onSwitchTab);

/** The tab asked for before the page mounted, if the request is recent. */
export function pendingTabRequest(now: number = Date.now()): DataSourcesTab | null {
  return pending && now - pending.at <= PENDING_REQUEST_MS ? pending.tab : null;
}

/** Listens for requests while the page is shown; a kept recent request is handed over at once. */
export function subscribeTabRequests(listener: Listener): () => void {
  const kept = pendingTabRequest();
  pending = null;
  listeners.add(listener);
  if (kept) listener(kept);
  return () => listeners.delete(listener);
}
