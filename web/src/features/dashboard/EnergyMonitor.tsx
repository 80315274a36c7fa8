// Power and energy of the local inference engine, polled every 5 s.
import { Activity, Gauge, Hash, Thermometer, Zap } from 'lucide-react';
import { lazyModule } from '../../lib/lazy-module';
import { useAppStore } from '../../store';
import { CardPlaceholder, CardTitle } from './DashboardCard';
import { tileFigures } from './energy-figures';
import { StatTile } from './StatTile';
import { useEnergyPoll } from './use-energy-poll';

// The chart library is evaluated when the energy monitor is shown, not before
// the interface's first paint; the page document still preloads its chunk.
const chart = lazyModule('power chart', () => import('./PowerChart'));

export function EnergyMonitor() {
  const PowerChart = chart.useModule()?.PowerChart;
  const { energy, counts, points, error, failure } = useEnergyPoll();
  const savings = useAppStore((s) => s.savings);

  if (error !== undefined || !energy) {
    return (
      <section className="hud-panel p-4" data-testid="energy-monitor">
        <CardTitle icon={Zap} title="Energy Monitoring" iconColor="var(--color-accent)" />
        {error === undefined && failure !== undefined ? (
          <CardPlaceholder text={failure} tone="error" />
        ) : (
          <CardPlaceholder text={error ?? 'awaiting telemetry stream…'} />
        )}
      </section>
    );
  }

  const tiles = tileFigures(energy, counts, savings);
  return (
    <section className="hud-panel p-4" data-testid="energy-monitor">
      <CardTitle icon={Zap} title="Energy Monitoring" iconColor="var(--color-accent)" />
      {failure !== undefined && (
        <p role="status" className="mb-2 text-xs" style={{ color: 'var(--color-error)' }}>
          {failure}; showing the last values
        </p>
      )}
      <div className="grid grid-cols-2 gap-2">
        <StatTile icon={Zap} label="Total Energy" value={tiles.totalEnergy} unit="kJ" />
        <StatTile icon={Activity} label="Energy / Token" value={tiles.energyPerToken} unit="J" />
        <StatTile icon={Thermometer} label="Avg Power" value={tiles.avgPower} unit="W" />
        <StatTile icon={Hash} label="Total Requests" value={tiles.totalRequests} />
        <StatTile icon={Gauge} label="Thermal" value={tiles.thermal} />
        <StatTile icon={Hash} label="Tokens Processed" value={tiles.tokensProcessed} />
      </div>
      {PowerChart && points.length > 1 && <PowerChart points={points} />}
    </section>
  );
}
