package kavelund.standin;

import java.time.Instant;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import java.util.Map;

/**
 * Power samples. Each energy read takes one sample, like a meter read on
 * demand, and the last {@link #KEEP} are answered; so the first read holds one
 * sample, the second two, and the values move from read to read.
 */
final class EnergyMeter {
    static final int KEEP = 120;

    private record Sample(long at, double watts) {}

    private final Deque<Sample> samples = new ArrayDeque<>();
    private long taken;

    synchronized Map<String, Object> read(long tokens) {
        // A slow wave with a small ripple: deterministic, never flat.
        double watts = 14.0 + 4.0 * Math.sin(taken / 3.0) + 0.3 * (taken % 5);
        taken++;
        samples.addLast(new Sample(System.currentTimeMillis(), CoreRoutes.round(watts, 2)));
        while (samples.size() > KEEP) samples.removeFirst();

        List<Object> out = new ArrayList<>(samples.size());
        double sum = 0;
        for (Sample s : samples) {
            out.add(Json.obj("timestamp", Instant.ofEpochMilli(s.at).toString(), "power_w", s.watts));
            sum += s.watts;
        }
        return Json.obj("avg_power_w", CoreRoutes.round(sum / samples.size(), 2),
                "total_energy_j", CoreRoutes.round(tokens * 0.35, 1), "energy_per_token_j", 0.35,
                "cpu_temp_c", 54.5, "gpu_temp_c", 61.0, "samples", out);
    }
}
