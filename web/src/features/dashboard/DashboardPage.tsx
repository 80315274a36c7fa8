// Route `dashboard`: live telemetry, the cost comparison, request traces and
// the agents' storage, read-only.
import { CostComparison } from './CostComparison';
import { EnergyMonitor } from './EnergyMonitor';
import { StorageDashboard } from './StorageDashboard';
import { TraceDebugger } from './TraceDebugger';

/** "2025-06-01 14:03:09 UTC", taken when the page renders. */
export function utcStamp(now: Date = new Date()): string {
  return `${now.toISOString().replace('T', ' ').slice(0, 19)} UTC`;
}

export function DashboardPage() {
  return (
    <div className="h-full overflow-y-auto">
      <div className="mx-auto flex max-w-[64rem] flex-col gap-4 px-6 py-6">
        <header>
          <div className="flex items-baseline justify-between gap-4">
            <h1 className="text-xl font-semibold" style={{ color: 'var(--color-text)' }}>
              System Overview
            </h1>
            <span className="hud-mono text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
              {utcStamp()}
            </span>
          </div>
          <p className="mt-1 text-sm" style={{ color: 'var(--color-text-secondary)' }}>
            Live telemetry for the on-device inference engine — power draw, token throughput, and cost savings versus
            cloud APIs.
          </p>
        </header>
        <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
          <EnergyMonitor />
          <CostComparison />
        </div>
        <TraceDebugger />
        <section className="border-t pt-4" style={{ borderColor: 'var(--color-border)' }}>
          <h2 className="mb-3 text-lg font-semibold" style={{ color: 'var(--color-text)' }}>
            Database Storage
          </h2>
          <StorageDashboard />
        </section>
      </div>
    </div>
  );
}
