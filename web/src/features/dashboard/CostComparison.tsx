// Local cost against the cloud price table, from the store's savings totals.
import { Cloud, DollarSign, HardDrive, TrendingDown } from 'lucide-react';
import { useAppStore } from '../../store';
import { cloudComparisonRows } from './cost-figures';
import { CardPlaceholder, CardTitle } from './DashboardCard';
import { figure } from './energy-figures';

const FOOTNOTE =
  '*Savings estimates assume local models (e.g. Qwen, Nemotron, Kimi) produce roughly the same number of tokens per request, on average, as closed-source cloud models.';

export function CostComparison() {
  const savings = useAppStore((s) => s.savings);

  if (!savings || figure(savings.total_tokens) === 0) {
    return (
      <section className="hud-panel p-4" data-testid="cost-comparison">
        <CardTitle icon={DollarSign} title="Cost Comparison" iconColor="var(--color-success)" />
        <CardPlaceholder text="awaiting first inference…" />
      </section>
    );
  }

  return (
    <section className="hud-panel p-4" data-testid="cost-comparison">
      <CardTitle icon={DollarSign} title="Cost Comparison*" iconColor="var(--color-success)" />
      <div className="flex flex-col gap-2">
        <div
          className="flex items-center gap-3 rounded-lg border px-3 py-2.5"
          style={{ background: 'var(--color-accent-subtle)', borderColor: 'var(--color-accent)' }}
        >
          <HardDrive size={16} style={{ color: 'var(--color-accent)' }} />
          <div className="min-w-0 flex-1">
            <div className="text-sm font-medium" style={{ color: 'var(--color-text)' }}>
              Local (your hardware)
            </div>
            <div className="text-xs" style={{ color: 'var(--color-text-secondary)' }}>
              {figure(savings.total_calls)} requests · {figure(savings.total_tokens).toLocaleString('en-US')} tokens
            </div>
          </div>
          <div className="text-right">
            <div className="hud-mono text-sm font-semibold" style={{ color: 'var(--color-success)' }}>
              ${figure(savings.local_cost).toFixed(4)}
            </div>
            <div className="text-xs" style={{ color: 'var(--color-text-tertiary)' }}>
              electricity only
            </div>
          </div>
        </div>
        {cloudComparisonRows(savings).map((row) => (
          <div
            key={row.name}
            data-testid="cloud-cost-row"
            className="flex items-center gap-3 rounded-lg px-3 py-2.5"
            style={{ background: 'var(--color-bg-secondary)' }}
          >
            <Cloud size={16} style={{ color: 'var(--color-text-tertiary)' }} />
            <div className="min-w-0 flex-1 text-sm" style={{ color: 'var(--color-text)' }}>
              {row.name}
            </div>
            <div className="text-right">
              <div className="hud-mono text-sm" style={{ color: 'var(--color-text)' }}>
                {row.cost}
              </div>
              {row.saved && (
                <div className="flex items-center justify-end gap-1 text-xs" style={{ color: 'var(--color-success)' }}>
                  <TrendingDown size={12} />
                  {row.saved} saved
                </div>
              )}
            </div>
          </div>
        ))}
      </div>
      <p className="mt-3 border-t pt-2 text-[11px] leading-snug" style={{ borderColor: 'var(--color-border)', color: 'var(--color-text-tertiary)' }}>
        {FOOTNOTE}
      </p>
    </section>
  );
}
