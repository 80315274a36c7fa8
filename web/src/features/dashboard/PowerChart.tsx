// The power draw over the samples the server keeps.
import { CartesianGrid, Line, LineChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import type { ChartPoint } from './energy-figures';

const TICK = { fontSize: 10, fill: 'var(--color-text-tertiary)' };

const TOOLTIP_STYLE = {
  background: 'var(--color-surface)',
  border: '1px solid var(--color-border)',
  borderRadius: 'var(--radius-md)',
  fontSize: 12,
  color: 'var(--color-text)',
};

export function PowerChart({ points }: { points: ChartPoint[] }) {
  return (
    <div className="mt-3 h-48 w-full" data-testid="power-chart">
      <ResponsiveContainer width="100%" height="100%">
        <LineChart data={points} margin={{ top: 8, right: 8, bottom: 0, left: -8 }}>
          <CartesianGrid strokeDasharray="3 3" stroke="var(--color-border)" />
          <XAxis dataKey="time" tick={TICK} stroke="var(--color-border)" minTickGap={24} />
          <YAxis unit="W" tick={TICK} stroke="var(--color-border)" width={48} />
          <Tooltip contentStyle={TOOLTIP_STYLE} labelStyle={{ color: 'var(--color-text)' }} itemStyle={{ color: 'var(--color-text)' }} />
          {/* Redrawn every poll: an entry animation would replay each time. */}
          <Line type="monotone" dataKey="power" name="Power" unit=" W" stroke="var(--color-accent)" strokeWidth={2} dot={false} isAnimationActive={false} />
        </LineChart>
      </ResponsiveContainer>
    </div>
  );
}
