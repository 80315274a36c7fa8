package kavelund.standin;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpHandler;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.time.Instant;
import java.util.Map;

/**
 * Ollama's two endpoints that the interface calls: the model list and the
 * generate request (streamed as newline-delimited JSON, as Ollama does).
 */
final class OllamaStandin implements HttpHandler {
    private final Switches switches;

    OllamaStandin(Switches switches) {
        this.switches = switches;
    }

    @Override
    public void handle(HttpExchange ex) {
        try {
            byte[] body = ex.getRequestBody().readAllBytes();
            String origin = ex.getRequestHeaders().getFirst("Origin");
            if (Cors.allowed(origin)) ex.getResponseHeaders().set("Access-Control-Allow-Origin", origin);
            ex.getResponseHeaders().set("Vary", "Origin");
            String what = ex.getRequestMethod() + " " + ex.getRequestURI().getPath();
            switch (what) {
                case "GET /api/tags" -> json(ex, 200, tags());
                case "POST /api/generate" -> generate(ex, new String(body, StandardCharsets.UTF_8));
                case "GET /" -> text(ex, 200, "Ollama is running");
                default -> {
                    if (ex.getRequestMethod().equals("OPTIONS")) {
                        ex.getResponseHeaders().set("Access-Control-Allow-Methods", Cors.ALLOW_METHODS);
                        ex.getResponseHeaders().set("Access-Control-Allow-Headers", Cors.ALLOW_HEADERS);
                        ex.sendResponseHeaders(204, -1);
                    } else {
                        json(ex, 404, Json.obj("error", "404 page not found"));
                    }
                }
            }
        } catch (Throwable t) {
            try {
                json(ex, 500, Json.obj("error", t.toString()));
            } catch (Throwable ignored) {
                // answer already started
            }
        } finally {
            ex.close();
        }
    }

    private static Map<String, Object> tags() {
        return Json.obj("models", Json.arr(
                Json.obj("name", "qwen2.5:7b", "model", "qwen2.5:7b", "size", 4_683_087_332L,
                        "modified_at", "2026-11-02T10:00:00Z"),
                Json.obj("name", "llama3.2:3b", "model", "llama3.2:3b", "size", 2_019_393_189L,
                        "modified_at", "2026-10-15T08:30:00Z"),
                Json.obj("name", "mistral:7b-instruct", "model", "mistral:7b-instruct", "size", 4_113_301_824L,
                        "modified_at", "2026-09-20T12:00:00Z")));
    }

    private void generate(HttpExchange ex, String body) throws IOException {
        Object parsed;
        try {
            parsed = Json.parse(body.isBlank() ? "{}" : body);
        } catch (Json.ParseError e) {
            json(ex, 400, Json.obj("error", "invalid JSON: " + e.getMessage()));
            return;
        }
        Object model = parsed instanceof Map<?, ?> m ? m.get("model") : null;
        if (!(model instanceof String name) || name.isEmpty()) {
            json(ex, 400, Json.obj("error", "model is required"));
            return;
        }
        ex.getResponseHeaders().set("Content-Type", "application/x-ndjson");
        ex.sendResponseHeaders(200, 0);
        OutputStream os = ex.getResponseBody();
        String prompt = ((Map<?, ?>) parsed).get("prompt") instanceof String p ? p : "";
        // An empty prompt only loads the model: Ollama answers one final line.
        String[] words = prompt.isEmpty() ? new String[0] : new String[] {"Stand-in", " answer", "."};
        for (String w : words) {
            line(os, Json.obj("model", name, "created_at", Instant.now().toString(), "response", w, "done", false));
            Exchanges.pause(switches.streamDelayMs);
        }
        line(os, Json.obj("model", name, "created_at", Instant.now().toString(), "response", "", "done", true,
                "done_reason", prompt.isEmpty() ? "load" : "stop"));
        os.close();
    }

    private static void line(OutputStream os, Object value) throws IOException {
        os.write((Json.write(value) + "\n").getBytes(StandardCharsets.UTF_8));
        os.flush();
    }

    private static void json(HttpExchange ex, int status, Object value) throws IOException {
        byte[] b = Json.write(value).getBytes(StandardCharsets.UTF_8);
        ex.getResponseHeaders().set("Content-Type", "application/json; charset=utf-8");
        ex.sendResponseHeaders(status, b.length);
        ex.getResponseBody().write(b);
    }

    private static void text(HttpExchange ex, int status, String s) throws IOException {
        byte[] b = s.getBytes(StandardCharsets.UTF_8);
        ex.getResponseHeaders().set("Content-Type", "text/plain; charset=utf-8");
        ex.sendResponseHeaders(status, b.length);
        ex.getResponseBody().write(b);
    }
}
