package kavelund.standin;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/** Health, models, server info, savings, telemetry, analytics identity and the leaderboard. */
final class CoreRoutes {
    private CoreRoutes() {}

    static void register(Router r, State s) {
        r.add("GET", "/actuator/health", req -> health(s, Json.obj("status", "UP")));
        r.add("GET", "/health", req -> health(s, Json.obj("status", "ok")));
        r.add("GET", "/v1/models", req -> models(s));
        r.add("POST", "/v1/models/pull", req -> pull(s, req));
        r.add("DELETE", "/v1/models/{name}", req -> deleteModel(s, req.param("name")));
        r.add("GET", "/v1/info", req -> Reply.json(info(s)));
        r.add("GET", "/v1/savings", req -> Reply.json(savings(s)));
        r.add("GET", "/v1/agents", req -> Reply.json(agents()));
        r.add("GET", "/v1/telemetry/energy", req -> Reply.json(energy(s)));
        r.add("GET", "/v1/telemetry/stats", req -> Reply.json(stats(s)));
        r.add("GET", "/v1/analytics/identity", req -> Reply.json(identity(s)));
        r.add("POST", "/rest/v1/savings_entries", req -> upsertLeaderboard(s, req));
        r.add("GET", "/rest/v1/savings_entries", req -> listLeaderboard(s));
    }

    /** Health follows the switches: never, after a delay, or a fixed status. */
    static Reply health(State s, Map<String, Object> upBody) {
        Switches sw = s.switches;
        boolean up = !sw.neverHealthy && System.currentTimeMillis() - s.startedAt >= sw.healthyAfterMs;
        if (!up) return Reply.json(503, Json.obj("status", "DOWN"));
        if (sw.healthStatus != null) {
            int code = sw.healthStatus;
            if (code == 204 || code == 304) return Reply.empty(code);
            Object status = code >= 200 && code < 300 ? "UP" : "DOWN";
            return Reply.json(code, Json.obj("status", status));
        }
        return Reply.json(upBody);
    }

    static Reply models(State s) {
        List<Object> data = new ArrayList<>();
        synchronized (s) {
            for (String id : s.models) {
                data.add(Json.obj("id", id, "object", "model", "created", 1_765_000_000L,
                        "owned_by", id.startsWith("gpt-") || id.startsWith("claude-") ? "cloud" : "ollama"));
            }
        }
        return Reply.json(Json.obj("object", "list", "data", data));
    }

    static Reply pull(State s, Request req) throws Request.BadRequest {
        Object model = req.jsonObject().get("model");
        if (!(model instanceof String id) || id.isBlank()) {
            return Reply.text(422, "text/plain; charset=utf-8", "model is required");
        }
        String job;
        synchronized (s) {
            if (!s.models.contains(id)) s.models.add(id);
            job = "pull-" + (++s.pullJobs);
        }
        return Reply.json(Json.obj("job_id", job, "model", id, "status", "completed"));
    }

    static Reply deleteModel(State s, String name) {
        synchronized (s) {
            if (!s.models.remove(name)) {
                return Reply.text(404, "text/plain; charset=utf-8", "model '" + name + "' not found");
            }
        }
        return Reply.json(Json.obj("deleted", name));
    }

    static Map<String, Object> info(State s) {
        return Json.obj("model", "qwen2.5:7b", "engine", "ollama", "version", "0.0.0-standin",
                "standin", true, "uptime_s", (System.currentTimeMillis() - s.startedAt) / 1000);
    }

    static Map<String, Object> savings(State s) {
        long calls, prompt, completion;
        synchronized (s) {
            calls = s.calls;
            prompt = s.promptTokens;
            completion = s.completionTokens;
        }
        long total = prompt + completion;
        List<Object> providers = new ArrayList<>();
        // Per-million-token prices (input, output) give the cloud cost the user avoided.
        Object[][] table = {
            {"claude-opus-4.6", 15.0, 75.0, 0.0031},
            {"gpt-5", 1.25, 10.0, 0.0024},
            {"gemini-2.5-pro", 1.25, 10.0, 0.0022},
        };
        for (Object[] p : table) {
            double cost = prompt / 1e6 * (double) p[1] + completion / 1e6 * (double) p[2];
            providers.add(Json.obj("provider", p[0], "total_cost", round(cost, 4),
                    "energy_wh", round(total / 1000.0 * (double) p[3] * 10, 3),
                    "flops", (double) total * 2.0e12));
        }
        return Json.obj("total_calls", calls, "total_tokens", total, "total_prompt_tokens", prompt,
                "total_completion_tokens", completion, "local_cost", round(total / 1e6 * 0.02, 6),
                "per_provider", providers, "token_counting_version", 2);
    }

    static Map<String, Object> agents() {
        return Json.obj("agents", Json.arr(
                Json.obj("name", "coordinator", "description", "Routes a request to specialist agents", "status", "idle"),
                Json.obj("name", "researcher", "description", "Searches indexed sources", "status", "idle"),
                Json.obj("name", "coder", "description", "Writes and explains code", "status", "idle"),
                Json.obj("name", "writer", "description", "Drafts and edits text", "status", "idle")));
    }

    static Map<String, Object> energy(State s) {
        long tokens;
        synchronized (s) {
            tokens = s.promptTokens + s.completionTokens;
        }
        return s.energyMeter.read(tokens);
    }

    static Map<String, Object> stats(State s) {
        synchronized (s) {
            return Json.obj("total_requests", s.calls, "total_tokens", s.promptTokens + s.completionTokens,
                    "total_prompt_tokens", s.promptTokens, "total_completion_tokens", s.completionTokens);
        }
    }

    static Map<String, Object> identity(State s) {
        boolean on = s.switches.analyticsEnabled;
        return Json.obj("enabled", on, "key", on ? "phc_standin_project_key" : "",
                "anon_id", "standin-anon-0001", "host", "http://127.0.0.1:9");
    }

    /** The leaderboard's upsert: one row per anon_id, merged in place. */
    static Reply upsertLeaderboard(State s, Request req) throws Request.BadRequest {
        Map<String, Object> row = req.jsonObject();
        if (!(row.get("anon_id") instanceof String id) || id.isEmpty()) {
            return Reply.json(400, Json.obj("message", "anon_id is required"));
        }
        synchronized (s) {
            Map<String, Object> old = s.leaderboard.get(id);
            if (old != null) old.putAll(row);
            else s.leaderboard.put(id, row);
        }
        return Reply.empty(201);
    }

    static Reply listLeaderboard(State s) {
        synchronized (s) {
            return Reply.json(new ArrayList<Object>(s.leaderboard.values()));
        }
    }

    static double round(double v, int places) {
        double f = Math.pow(10, places);
        return Math.round(v * f) / f;
    }
}
