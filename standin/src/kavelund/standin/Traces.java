package kavelund.standin;

import java.time.Instant;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import java.util.Map;

/** Request traces: a few fixed ones plus one per chat answer, newest first, bounded. */
final class Traces {
    private Traces() {}

    private static final int KEEP = 50;
    private static final Deque<Map<String, Object>> recent = new ArrayDeque<>();
    private static int next = 1;

    static synchronized void record(String query, long totalMs, String model) {
        String id = "trace-live-" + next++;
        recent.addFirst(trace(id, query, Instant.now().toString(), totalMs, model));
        while (recent.size() > KEEP) recent.removeLast();
    }

    static synchronized List<Object> list(State s, int limit) {
        List<Object> out = new ArrayList<>(recent);
        out.add(trace("trace-3", "Summarise my meeting notes from Monday", "2026-12-12T16:20:00Z", 1840, "qwen2.5:7b"));
        out.add(trace("trace-2", "What is the energy per token of this model?", "2026-12-12T11:02:00Z", 920, "llama3.2:3b"));
        out.add(trace("trace-1", "Write a C++ function that parses a date", "2026-12-11T09:45:00Z", 2310, "qwen2.5:7b"));
        return out.subList(0, Math.min(limit, out.size()));
    }

    private static Map<String, Object> trace(String id, String query, String at, long totalMs, String model) {
        long route = 12, retrieve = totalMs / 5, tool = totalMs / 6, respond = 8;
        long generate = Math.max(1, totalMs - route - retrieve - tool - respond);
        return Json.obj("id", id, "query", query, "created_at", at, "steps", Json.arr(
                Json.obj("step_type", "route", "duration_ms", route, "data", Json.obj("route", "chat", "model", model)),
                Json.obj("step_type", "retrieve", "duration_ms", retrieve, "data", Json.obj("chunks", 4, "source", "apple_notes")),
                Json.obj("step_type", "tool_call", "duration_ms", tool, "data", Json.obj("tool", "calculator", "success", true)),
                Json.obj("step_type", "generate", "duration_ms", generate, "data", Json.obj("tokens", 212)),
                Json.obj("step_type", "respond", "duration_ms", respond, "data", Json.obj())));
    }
}
