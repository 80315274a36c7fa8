package kavelund.standin;

import java.util.List;
import java.util.Map;

/**
 * Every route of the interface answers the documented shape: status, content
 * type and the members the screens read, with the right JSON kinds.
 */
public final class ApiShapeTest {
    /** One request and what its answer must hold; members are "path:kind" with kind s, n, b, a or o. */
    record Case(String method, String path, String body, int status, String type, String... members) {}

    static final List<Case> CASES = List.of(
        new Case("GET", "/actuator/health", null, 200, "application/json", "status:s"),
        new Case("GET", "/health", null, 200, "application/json"),
        new Case("GET", "/v1/models", null, 200, "application/json", "data:a", "data[0].id:s"),
        new Case("POST", "/v1/models/pull", "{\"model\":\"phi3:mini\"}", 200, "application/json", "job_id:s"),
        new Case("DELETE", "/v1/models/phi3%3Amini", null, 200, "application/json"),
        new Case("GET", "/v1/info", null, 200, "application/json", "model:s", "engine:s"),
        new Case("GET", "/v1/savings", null, 200, "application/json", "total_calls:n", "total_tokens:n",
                "total_prompt_tokens:n", "total_completion_tokens:n", "local_cost:n", "per_provider:a",
                "per_provider[0].provider:s", "per_provider[0].total_cost:n", "per_provider[0].energy_wh:n",
                "per_provider[0].flops:n", "token_counting_version:n"),
        new Case("GET", "/v1/agents", null, 200, "application/json", "agents:a"),
        new Case("GET", "/v1/telemetry/energy", null, 200, "application/json", "avg_power_w:n",
                "total_energy_j:n", "energy_per_token_j:n", "cpu_temp_c:n", "gpu_temp_c:n", "samples:a",
                "samples[0].timestamp:s", "samples[0].power_w:n"),
        new Case("GET", "/v1/telemetry/stats", null, 200, "application/json", "total_requests:n", "total_tokens:n"),
        new Case("GET", "/v1/analytics/identity", null, 200, "application/json", "enabled:b", "key:s",
                "anon_id:s", "host:s"),
        new Case("GET", "/v1/connectors", null, 200, "application/json", "connectors:a",
                "connectors[0].connector_id:s", "connectors[0].display_name:s", "connectors[0].connected:b",
                "connectors[0].chunks:n"),
        new Case("GET", "/v1/connectors/gdrive", null, 200, "application/json", "connected:b"),
        new Case("GET", "/v1/connectors/apple_notes/sync", null, 200, "application/json", "state:s",
                "items_synced:n", "items_total:n", "last_sync:s", "oldest_item_date:s"),
        new Case("POST", "/v1/connectors/notion/connect", "{\"token\":\"secret_x\"}", 200, "application/json",
                "status:s"),
        new Case("POST", "/v1/connectors/gdrive/connect", "{\"clientId\":\"c\",\"clientSecret\":\"s\"}", 200,
                "application/json", "status:s", "oauth_start:s"),
        new Case("GET", "/v1/connectors/gdrive/oauth/start", null, 200, "text/html"),
        new Case("POST", "/v1/connectors/notion/sync", null, 200, "application/json"),
        new Case("POST", "/v1/connectors/notion/disconnect", null, 200, "application/json"),
        new Case("POST", "/v1/connectors/upload/ingest", "{\"title\":\"Notes\",\"content\":\"hello\"}", 200,
                "application/json", "chunks_added:n"),
        new Case("GET", "/v1/settings/network", null, 200, "application/json", "allow_internet:b"),
        new Case("POST", "/v1/settings/network", "{\"allow_internet\":false}", 200, "application/json"),
        new Case("GET", "/v1/settings/search-key", null, 200, "application/json", "configured:b"),
        new Case("POST", "/v1/settings/search-key", "{\"key\":\"k-123\",\"provider\":\"tavily\"}", 200,
                "application/json"),
        new Case("GET", "/v1/velmar/health", null, 200, "application/json", "available:b"),
        new Case("GET", "/v1/managed-agents", null, 200, "application/json", "agents:a"),
        new Case("POST", "/v1/managed-agents", "{\"name\":\"My Assistant\",\"template_id\":\"personal_deep_research\"}",
                201, "application/json", "id:s", "status:s"),
        new Case("GET", "/v1/managed-agents", null, 200, "application/json", "agents[0].id:s", "agents[0].status:s"),
        new Case("POST", "/v1/managed-agents/agent-1/channels/bind",
                "{\"channel_type\":\"sendblue\",\"config\":{\"api_key\":\"k\",\"api_secret\":\"s\",\"phone_number\":\"+15550100\"}}",
                201, "application/json", "id:s"),
        new Case("GET", "/v1/managed-agents/agent-1/channels", null, 200, "application/json", "bindings:a",
                "bindings[0].id:s", "bindings[0].channel_type:s", "bindings[0].config.phone_number:s"),
        new Case("DELETE", "/v1/managed-agents/agent-1/channels/binding-1", null, 200, "application/json"),
        new Case("GET", "/v1/agents/storage/stats", null, 200, "application/json", "total_memories:n",
                "total_traces:n", "backend:s"),
        new Case("GET", "/v1/agents/storage/traces/coordinator?limit=50", null, 200, "application/json", "traces:a",
                "count:n", "traces[0].id:s", "traces[0].agent:s", "traces[0].duration_ms:n", "traces[0].timestamp:s",
                "traces[0].is_compressed:b"),
        new Case("GET", "/v1/memory/agent/coordinator?limit=50", null, 200, "application/json", "memories:a",
                "count:n", "memories[0].id:s", "memories[0].agent:s", "memories[0].summary:s",
                "memories[0].timestamp:s", "memories[0].is_archived:b"),
        new Case("GET", "/v1/traces?limit=50", null, 200, "application/json", "traces:a", "traces[0].id:s",
                "traces[0].query:s", "traces[0].created_at:s", "traces[0].steps:a", "traces[0].steps[0].step_type:s",
                "traces[0].steps[0].duration_ms:n", "traces[0].steps[0].data:o"),
        new Case("GET", "/v1/agents/status", null, 200, "application/json", "agents:o",
                "agents.coordinator.skills:a", "agents.coder.name:s", "agents.coder.subtitle:s", "agents.coder.skills:a"),
        new Case("POST", "/v1/chat/completions",
                "{\"model\":\"qwen2.5:7b\",\"messages\":[{\"role\":\"user\",\"content\":\"hi\"}],\"stream\":true,\"temperature\":0.7,\"max_tokens\":512}",
                200, "text/event-stream"),
        new Case("POST", "/api/research", "{\"query\":\"launch dates\"}", 200, "text/event-stream"),
        new Case("POST", "/v1/agents/coordinate", "{\"request\":\"plan\",\"context\":\"\"}", 200,
                "text/event-stream"),
        new Case("GET", "/api/digest", null, 200, "application/json", "audio_available:b"),
        new Case("GET", "/api/digest/audio", null, 200, "audio/wav"),
        new Case("POST", "/v1/analyze-screenshot",
                "{\"image_base64\":\"data:image/png;base64,iVBORw0KGgo=\",\"prompt\":\"Analyze this screenshot and suggest improvements\",\"context\":\"\"}",
                200, "application/json", "status:s", "analysis:s", "suggestions:a", "suggestions[0]:s"),
        new Case("POST", "/v1/analyze-screenshot", "{\"image_base64\":\"not-a-data-url\"}", 200,
                "application/json", "status:s", "error:s"),
        new Case("POST", "/v1/channels/sendblue/webhook", "{}", 200, "application/json"),
        new Case("POST", "/rest/v1/savings_entries?on_conflict=anon_id",
                "{\"anon_id\":\"a1\",\"display_name\":\"Ann\"}", 201, null));

    public static void main(String[] args) throws Exception {
        Check check = new Check("ApiShapeTest");
        try (StandinProcess p = StandinProcess.start(args, Map.of()).awaitListening()) {
            for (Case c : CASES) {
                String name = c.method + " " + c.path;
                check.run(name, () -> {
                    HttpCall.Response r = c.body == null ? p.call(c.method, c.path) : p.call(c.method, c.path, c.body);
                    check.equal(c.status, r.status, name + " status (" + r.text() + ")");
                    if (c.type != null) {
                        String type = r.header("content-type");
                        check.that(type != null && type.startsWith(c.type), name + " content type " + type);
                    }
                    if (c.members.length == 0) return;
                    Object json = r.json();
                    for (String m : c.members) {
                        String[] parts = m.split(":");
                        Object v = Check.member(json, parts[0]);
                        check.that(kindOf(v).equals(parts[1]), name + " member " + parts[0] + " is " + parts[1]
                                + " (got " + v + ")");
                    }
                });
            }
        }
        System.exit(check.finish());
    }

    static String kindOf(Object v) {
        if (v instanceof String) return "s";
        if (v instanceof Number) return "n";
        if (v instanceof Boolean) return "b";
        if (v instanceof List) return "a";
        if (v instanceof Map) return "o";
        return v == Check.MISSING ? "missing" : "null";
    }
}
