// The narrow column beside the chat: session counts, device figures, what
// the same work would have cost in the cloud, and the leaderboard switch.
import type { ReactNode } from 'react';
import {
  Activity,
  Cloud,
  ExternalLink,
  HardDrive,
  Hash,
  Thermometer,
  TrendingDown,
  Trophy,
  X,
  Zap,
} from 'lucide-react';
import { useFirstFrameDrawn } from '../../../lib/use-first-frame-drawn';
import { useAppStore } from '../../../store';
import { costRows, formatCount } from './cloud-prices';
import { PanelStat } from './PanelStat';
import { useTelemetryPoll } from './use-telemetry-poll';

/** Address of the public leaderboard page; set per deployment. */
export const leaderboardPageUrl: string =
  import.meta.env.VITE_LEADERBOARD_PAGE_URL || 'https://kavelund.app/leaderboard';

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section>
      <h3 className="mb-2 text-[11px] font-medium uppercase tracking-wider text-[var(--color-text-tertiary)]">
        {title}
      </h3>
      {children}
    </section>
  );
}

function CostComparison() {
  const savings = useAppStore((s) => s.savings);
  const local = savings?.local_cost ?? 0;
  return (
    <Section title="Cost Comparison">
      <div className="mb-2 flex items-center gap-2 rounded-lg border border-[var(--color-accent)] bg-[var(--color-accent-subtle)] px-3 py-2">
        <HardDrive size={14} className="text-[var(--color-accent)]" />
        <span className="flex-1 text-xs font-medium">Local</span>
        <span className="text-sm font-semibold text-[var(--color-success)]" data-testid="local-cost">
          ${local.toFixed(4)}
        </span>
      </div>
      <div className="flex flex-col gap-1.5">
        {costRows(savings).map((row) => (
          <div
            key={row.name}
            data-testid="cloud-row"
            className={`rounded-lg border bg-[var(--color-bg-secondary)] px-3 py-2 ${
              row.primary ? 'border-[var(--color-border-accent,var(--color-accent))]' : 'border-transparent'
            }`}
          >
            <div className="flex items-center gap-2">
              <Cloud size={14} className="text-[var(--color-text-tertiary)]" />
              <span
                className={`flex-1 text-xs ${row.primary ? 'font-medium text-[var(--color-text)]' : 'font-normal text-[var(--color-text-secondary)]'}`}
              >
                {row.name}
              </span>
              <span className="font-mono text-xs">{row.cost}</span>
            </div>
            {row.saving && (
              <div className="flex items-center justify-end gap-1 text-[9px] text-[var(--color-success)]">
                <TrendingDown size={8} />
                {row.saving}
              </div>
            )}
          </div>
        ))}
      </div>
    </Section>
  );
}

function Leaderboard() {
  const on = useAppStore((s) => s.optInEnabled);
  return (
    <Section title="Leaderboard">
      <button
        type="button"
        onClick={() => useAppStore.getState().setOptInModalOpen(true)}
        className={`flex w-full items-center gap-2 rounded-lg border px-3 py-2 text-xs ${
          on
            ? 'border-[var(--color-accent)] bg-[var(--color-accent-subtle)]'
            : 'border-[var(--color-border)] bg-[var(--color-bg-secondary)]'
        }`}
      >
        <Trophy size={14} className={on ? 'text-[var(--color-accent)]' : 'text-[var(--color-text-tertiary)]'} />
        <span
          className={`flex-1 text-left ${on ? 'text-[var(--color-accent)]' : 'text-[var(--color-text-secondary)]'}`}
        >
          {on ? 'Sharing Savings' : 'Share Your Savings'}
        </span>
        <span
          className={`rounded-full px-1.5 text-[10px] ${
            on
              ? 'bg-[var(--color-accent)] text-white'
              : 'bg-[var(--color-bg-tertiary,var(--color-bg-secondary))] text-[var(--color-text-tertiary)]'
          }`}
        >
          {on ? 'ON' : 'OFF'}
        </span>
      </button>
      <a
        href={leaderboardPageUrl}
        target="_blank"
        rel="noopener noreferrer"
        className="mt-1.5 flex items-center gap-1 text-[11px] text-[var(--color-text-tertiary)] hover:text-[var(--color-accent)]"
      >
        View Leaderboard
        <ExternalLink size={10} />
      </a>
    </Section>
  );
}

function PanelContent() {
  const { energy, stats } = useTelemetryPoll();
  const savings = useAppStore((s) => s.savings);
  const liveEnergy = useAppStore((s) => s.liveEnergy);
  const requests = stats?.total_requests ?? savings?.total_calls ?? 0;
  const tokens = stats?.total_tokens ?? savings?.total_completion_tokens ?? 0;
  const power = liveEnergy?.power_w ?? energy?.avg_power_w ?? 0;
  const joules = liveEnergy?.energy_j ?? energy?.total_energy_j ?? 0;
  return (
    <>
      <div className="flex items-center justify-between border-b border-[var(--color-border)] px-4 py-3">
        <span className="text-xs font-semibold uppercase tracking-wider text-[var(--color-text-secondary)]">
          System
        </span>
        <button type="button" title="Close panel" onClick={() => useAppStore.getState().toggleSystemPanel()}>
          <X size={14} />
        </button>
      </div>
      <div className="flex flex-col gap-4 p-4">
        <Section title="Session">
          <div className="grid grid-cols-2 gap-2">
            <PanelStat icon={Hash} label="Requests" value={String(requests)} />
            <PanelStat icon={Hash} label="Output Tokens" value={formatCount(tokens)} />
          </div>
        </Section>
        <Section title="Device">
          <div className="grid grid-cols-2 gap-2">
            {typeof energy?.cpu_temp_c === 'number' && (
              <PanelStat icon={Thermometer} label="CPU Temp" value={String(Math.round(energy.cpu_temp_c))} unit="°C" />
            )}
            {typeof energy?.gpu_temp_c === 'number' && (
              <PanelStat icon={Thermometer} label="GPU Temp" value={String(Math.round(energy.gpu_temp_c))} unit="°C" />
            )}
            <PanelStat icon={Zap} label="Power" value={Number(power).toFixed(1)} unit="W" />
            <PanelStat icon={Activity} label="Energy" value={(Number(joules) / 1000).toFixed(1)} unit="kJ" />
          </div>
        </Section>
        <CostComparison />
        <Leaderboard />
      </div>
    </>
  );
}

export function SystemPanel() {
  // Its place is kept from the first frame, so the chat beside it does not move.
  const drawn = useFirstFrameDrawn();
  return (
    // Strict containment: its figures change every poll, and without it a
    // change of their width lays out (and repaints) the whole row beside it.
    <aside
      className="flex h-full w-[280px] shrink-0 flex-col overflow-y-auto border-l border-[var(--color-border)] bg-[var(--color-bg)] [contain:strict]"
      data-testid="system-panel"
    >
      {drawn && <PanelContent />}
    </aside>
  );
}
