// The power draw over the samples the server keeps.
import { memo } from 'react';
import {
  CartesianGrid,
  Curve,
  Line,
  LineChart,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
  type LineDrawShapeProps,
} from 'recharts';
import type { ChartPoint } from './energy-figures';

// No width: a tick text with a width is measured word by word in the page
// (a forced layout) to wrap it, and the time labels are new at every poll.
// One short line never wraps.
const TICK = { fontSize: 10, fill: 'var(--color-text-tertiary)', width: 0 };

const TOOLTIP_STYLE = {
  background: 'var(--color-surface)',
  border: '1px solid var(--color-border)',
  borderRadius: 'var(--radius-md)',
  fontSize: 12,
  color: 'var(--color-text)',
};

const TOOLTIP_TEXT = { color: 'var(--color-text)' };
// Fixed objects: the chart treats a new one as a change and lays out again.
// The right margin holds half of the widest time label ("12:59:59 PM" is
// about 61 px at 10 px), which is centred under the last point.
const MARGIN = { top: 8, right: 40, bottom: 0, left: -8 };

// About five time labels whatever the number of samples. A fixed step spares
// the chart measuring every label's width at each poll.
const TIME_LABELS = 5;

/**
 * The line as the chart would draw it, less the draw-in animation: without
 * the animation's path ref the chart does not measure the whole path's length
 * at every update.
 */
function PowerLine({
  pathRef: _pathRef,
  animationElapsedTime: _elapsed,
  isAnimating: _animating,
  isEntrance: _entrance,
  visibleLength: _visible,
  ...curve
}: LineDrawShapeProps) {
  return <Curve {...curve} />;
}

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
          <Line type="monotone" dataKey="power" name="Power" unit=" W" stroke="var(--color-accent)" strokeWidth={2} dot={false} isAnimationActive={false} shape={PowerLine} />
        </LineChart>
      </ResponsiveContainer>
    </div>
  );
});
