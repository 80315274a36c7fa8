// The power draw over the samples the server keeps.
import { memo } from 'react';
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

const TOOLTIP_TEXT = { color: 'var(--color-text)' };
// Fixed objects: the chart treats a new one as a change and lays out again.
const MARGIN = { top: 8, right: 8, bottom: 0, left: -8 };

// About five time labels whatever the number of samples. A fixed step spares
// the chart measuring every label's width at each poll.
const TIME_LABELS = 5;

/** Redrawn only when the points change, not when a tile's figure does. */
export const PowerChart = memo(function PowerChart({ points }: { points: ChartPoint[] }) {
  const labelStep = Math.max(0, Math.ceil(points.length / (TIME_LABELS - 1)) - 1);
  return (
    <div className="mt-3 h-48 w-full" data-testid="power-chart">
      <ResponsiveContainer width="100%" height="100%">
        <LineChart data={points} margin={MARGIN}>
          <CartesianGrid strokeDasharray="3 3" stroke="var(--color-border)" />
          <XAxis dataKey="time" tick={TICK} stroke="var(--color-border)" interval={labelStep} />
          <YAxis unit="W" tick={TICK} stroke="var(--color-border)" width={48} />
          <Tooltip contentStyle={TOOLTIP_STYLE} labelStyle={TOOLTIP_TEXT} itemStyle={TOOLTIP_TEXT} />
          {/* Redrawn every poll: an entry animation would replay each time. */}
          <Line type="monotone" dataKey="power" name="Power" unit=" W" stroke="var(--color-accent)" strokeWidth={2} dot={false} isAnimationActive={false} />
        </LineChart>
      </ResponsiveContainer>
    </div>
  );
});
