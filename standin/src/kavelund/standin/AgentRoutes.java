package kavelund.standin;

import java.time.Instant;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/** Managed agents and their channel bindings, agent storage, request traces and the agents' status. */
final class AgentRoutes {
    private AgentRoutes() {}

    static final List<String> KNOWN_AGENTS = List.of("coordinator", "researcher", "coder", "writer");

    static void register(Router r, State s) {
        r.add("GET", "/v1/managed-agents", req -> listAgents(s));
        r.add("POST", "/v1/managed-agents", req -> createAgent(s, req));
        r.add("GET", "/v1/managed-agents/{id}/channels", req -> listBindings(s, req.param("id")));
        r.add("POST", "/v1/managed-agents/{id}/channels/bind", req -> bind(s, req));
        r.add("DELETE", "/v1/managed-agents/{id}/channels/{binding}", req -> unbind(s, req));
        r.add("POST", "/v1/channels/sendblue/webhook", req -> Reply.json(Json.obj("received", true)));
        r.add("GET", "/v1/agents/storage/stats", req -> Reply.json(Json.obj(
                "total_memories", 24, "total_traces", 57, "backend", "sqlite (stand-in)")));
        r.add("GET", "/v1/agents/storage/traces/{agent}", req -> agentTraces(req));
        r.add("GET", "/v1/memory/agent/{agent}", req -> agentMemory(req));
        r.add("GET", "/v1/traces", req -> Reply.json(Json.obj("traces", Traces.list(s, limit(req)))));
        r.add("GET", "/v1/agents/status", req -> Reply.json(Json.obj("agents", status())));
    }

    private static Reply listAgents(State s) {
        synchronized (s) {
            return Reply.json(Json.obj("agents", new ArrayList<Object>(s.managedAgents.values())));
        }
    }

    private static Reply createAgent(State s, Request req) throws Request.BadRequest {
        Map<String, Object> body = req.jsonObject();
        if (!(body.get("name") instanceof String name) || name.isBlank()) {
            return Reply.detail(422, "name is required");
        }
        synchronized (s) {
            String id = "agent-" + s.nextAgent++;
            Map<String, Object> agent = Json.obj("id", id, "name", name,
                    "template_id", body.getOrDefault("template_id", "custom"), "status", "running",
                    "created_at", Instant.now().toString());
            s.managedAgents.put(id, agent);
            s.bindings.put(id, new ArrayList<>());
            return Reply.json(201, agent);
        }
    }

    private static Reply listBindings(State s, String agentId) {
        synchronized (s) {
            List<Map<String, Object>> list = s.bindings.get(agentId);
            if (list == null) return Reply.detail(404, "Unknown agent: " + agentId);
            List<Object> out = new ArrayList<>();
            for (Map<String, Object> b : list) out.add(masked(b));
            return Reply.json(Json.obj("bindings", out));
        }
    }

    @SuppressWarnings("unchecked")
    private static Reply bind(State s, Request req) throws Request.BadRequest {
        Map<String, Object> body = req.jsonObject();
        Object type = body.get("channel_type");
        if (!"sendblue".equals(type) && !"slack".equals(type)) {
            return Reply.detail(422, "channel_type must be \"sendblue\" or \"slack\"");
        }
        Object config = body.getOrDefault("config", Json.obj());
        if (!(config instanceof Map)) return Reply.detail(422, "config must be an object");
        synchronized (s) {
            List<Map<String, Object>> list = s.bindings.get(req.param("id"));
            if (list == null) return Reply.detail(404, "Unknown agent: " + req.param("id"));
            Map<String, Object> binding = Json.obj("id", "binding-" + s.nextBinding++, "channel_type", type,
                    "config", new java.util.LinkedHashMap<>((Map<String, Object>) config));
            list.add(binding);
            return Reply.json(201, masked(binding));
        }
    }

    private static Reply unbind(State s, Request req) {
        synchronized (s) {
            List<Map<String, Object>> list = s.bindings.get(req.param("id"));
            if (list == null) return Reply.detail(404, "Unknown agent: " + req.param("id"));
            boolean removed = list.removeIf(b -> b.get("id").equals(req.param("binding")));
            if (!removed) return Reply.detail(404, "Unknown binding: " + req.param("binding"));
            return Reply.json(Json.obj("deleted", req.param("binding")));
        }
    }

    /** Secrets go back only as their last four characters; the phone number stays readable. */
    @SuppressWarnings("unchecked")
    private static Map<String, Object> masked(Map<String, Object> binding) {
        Map<String, Object> config = new java.util.LinkedHashMap<>((Map<String, Object>) binding.get("config"));
        for (String key : List.of("api_key", "api_secret", "bot_token", "app_token")) {
            if (config.get(key) instanceof String v) {
                config.put(key, "****" + (v.length() > 4 ? v.substring(v.length() - 4) : ""));
            }
        }
        return Json.obj("id", binding.get("id"), "channel_type", binding.get("channel_type"), "config", config);
    }

    static int limit(Request req) {
        String v = req.queryValue("limit");
        try {
            int n = v == null ? 50 : Integer.parseInt(v);
            return Math.max(0, Math.min(n, 500));
        } catch (NumberFormatException e) {
            return 50;
        }
    }

    private static Reply agentTraces(Request req) {
        String agent = req.param("agent");
        List<Object> out = new ArrayList<>();
        int n = KNOWN_AGENTS.contains(agent) ? Math.min(limit(req), 6) : 0;
        for (int i = 0; i < n; i++) {
            out.add(Json.obj("id", agent + "-trace-" + (i + 1), "agent", agent, "duration_ms", 180 + i * 95,
                    "timestamp", "2026-12-1" + (i % 3) + "T0" + i + ":15:00Z", "is_compressed", i >= 4));
        }
        return Reply.json(Json.obj("traces", out, "count", out.size()));
    }

    private static Reply agentMemory(Request req) {
        String agent = req.param("agent");
        String[] summaries = {
            "User prefers answers with short code samples.",
            "Indexed notes mention the quarterly planning meeting.",
            "The user's project is written in C++20 and TypeScript.",
            "Asked about energy use of local models twice this week.",
        };
        List<Object> out = new ArrayList<>();
        int n = KNOWN_AGENTS.contains(agent) ? Math.min(limit(req), summaries.length) : 0;
        for (int i = 0; i < n; i++) {
            out.add(Json.obj("id", agent + "-memory-" + (i + 1), "agent", agent, "summary", summaries[i],
                    "timestamp", "2026-12-0" + (i + 5) + "T12:00:00Z", "is_archived", i == summaries.length - 1));
        }
        return Reply.json(Json.obj("memories", out, "count", out.size()));
    }

    private static Map<String, Object> status() {
        return Json.obj(
                "coordinator", Json.obj("skills", Json.arr("Task routing", "Result synthesis", "Context memory")),
                "researcher", Json.obj("name", "Researcher", "subtitle", "Deep search over your sources",
                        "skills", Json.arr("Web search", "Citation", "Summaries")),
                "coder", Json.obj("name", "Coder", "subtitle", "Writes and reviews code",
                        "skills", Json.arr("C++", "TypeScript", "Code review")),
                "writer", Json.obj("name", "Writer", "subtitle", "Drafts and edits text",
                        "skills", Json.arr("Drafting", "Editing", "Tone")));
    }
}
