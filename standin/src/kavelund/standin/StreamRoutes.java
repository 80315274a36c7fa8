package kavelund.standin;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * The three streamed answers, each in its own framing: the chat completion
 * stream ("event:"/"data:" lines, OpenAI-style chunks, "[DONE]"), the research
 * stream (typed "data:" events ending with "done") and the coordinator stream
 * (blank-line separated blocks ending with "done" and its nested result).
 */
final class StreamRoutes {
    private StreamRoutes() {}

    static final String EVENT_STREAM = "text/event-stream; charset=utf-8";

    static void register(Router r, State s) {
        r.add("POST", "/v1/chat/completions", req -> chat(s, req));
        r.add("POST", "/api/research", req -> research(s, req));
        r.add("POST", "/v1/agents/coordinate", req -> coordinate(s, req));
    }

    @SuppressWarnings("unchecked")
    static Reply chat(State s, Request req) throws Request.BadRequest {
        Map<String, Object> body = req.jsonObject();
        if (!(body.get("model") instanceof String model) || model.isBlank()) {
            return Reply.text(400, "text/plain; charset=utf-8", "model is required");
        }
        if (!(body.get("messages") instanceof List<?> messages) || messages.isEmpty()) {
            return Reply.text(400, "text/plain; charset=utf-8", "messages must be a non-empty array");
        }
        String question = "";
        long promptTokens = 0;
        for (Object m : messages) {
            if (!(m instanceof Map<?, ?> msg) || !(msg.get("content") instanceof String content)) {
                return Reply.text(400, "text/plain; charset=utf-8", "each message needs a text content");
            }
            promptTokens += SampleContent.tokenEstimate(content);
            if ("user".equals(msg.get("role"))) question = content;
        }
        String answer = SampleContent.chatAnswer(question);
        long completionTokens = SampleContent.tokenEstimate(answer);
        s.addUsage(promptTokens, completionTokens);
        Traces.record(question, 1200, model);
        Map<String, Object> usage = Json.obj("prompt_tokens", promptTokens, "completion_tokens", completionTokens,
                "total_tokens", promptTokens + completionTokens);
        if (Boolean.FALSE.equals(body.get("stream"))) {
            return Reply.json(Json.obj("id", "chatcmpl-standin", "object", "chat.completion", "model", model,
                    "choices", Json.arr(Json.obj("index", 0, "message", Json.obj("role", "assistant", "content", answer),
                            "finish_reason", "stop")), "usage", usage));
        }
        long d = s.switches.streamDelayMs;
        List<Reply.Piece> out = new ArrayList<>();
        out.add(named(d, "agent_turn_start", Json.obj("turn", 1)));
        out.add(named(d, "inference_start", Json.obj("model", model)));
        out.add(named(d, "tool_call_start", Json.obj("tool", "search_notes",
                "arguments", Json.write(Json.obj("query", SampleContent.oneLine(question, 40), "limit", 3)))));
        out.add(named(d, "tool_call_end", Json.obj("tool", "search_notes", "success", true, "latency", 412,
                "result", "3 notes matched")));
        boolean first = true;
        for (String piece : SampleContent.pieces(answer, 3)) {
            Map<String, Object> delta = first ? Json.obj("role", "assistant", "content", piece) : Json.obj("content", piece);
            first = false;
            out.add(data(d, chunk(model, delta, null)));
        }
        Map<String, Object> last = chunk(model, Json.obj(), "stop");
        last.put("usage", usage);
        last.put("complexity", Json.obj("score", 0.42, "tier", "medium", "suggested_max_tokens", 1024));
        out.add(data(d, last));
        out.add(Reply.Piece.text(d, "data: [DONE]\n\n"));
        return Reply.stream(200, EVENT_STREAM, out, false).header("Cache-Control", "no-cache");
    }

    private static Map<String, Object> chunk(String model, Map<String, Object> delta, String finish) {
        return Json.obj("id", "chatcmpl-standin", "object", "chat.completion.chunk", "created", 1_765_000_000L,
                "model", model, "choices", Json.arr(Json.obj("index", 0, "delta", delta, "finish_reason", finish)));
    }

    static Reply research(State s, Request req) throws Request.BadRequest {
        Map<String, Object> body = req.jsonObject();
        if (!(body.get("query") instanceof String query) || query.isBlank()) {
            return Reply.detail(422, "query is required");
        }
        long d = s.switches.streamDelayMs;
        List<Reply.Piece> out = new ArrayList<>();
        out.add(data(d, Json.obj("type", "search_call", "arguments",
                Json.obj("query", SampleContent.oneLine(query, 80), "person", "Ann", "time_range", "past month"))));
        List<Object> sources = Json.arr(
                Json.obj("ref", 1, "title", "Planning notes", "url", "https://notes.example/planning",
                        "sender", "you", "date", "2026-11-28"),
                Json.obj("ref", 2, "title", "Re: dates for the launch", "url", "https://mail.example/thread/42",
                        "sender", "Ann", "date", "2026-12-02"));
        out.add(data(d, Json.obj("type", "search_result", "num_hits", 2,
                "top_titles", Json.arr("Planning notes", "Re: dates for the launch"), "sources", sources)));
        out.add(data(d, Json.obj("type", "system_metrics", "power_w", 14.2, "energy_j", 3.1, "duration_s", 0.22)));
        String answer = SampleContent.researchAnswer(query);
        for (String piece : SampleContent.pieces(answer, 3)) {
            out.add(data(d, Json.obj("type", "synthesis", "text", piece)));
        }
        long prompt = SampleContent.tokenEstimate(query) + 600, completion = SampleContent.tokenEstimate(answer);
        s.addUsage(prompt, completion);
        out.add(data(d, Json.obj("type", "done", "usage", Json.obj("prompt_tokens", prompt,
                "completion_tokens", completion, "total_tokens", prompt + completion))));
        return Reply.stream(200, EVENT_STREAM, out, false).header("Cache-Control", "no-cache");
    }

    static Reply coordinate(State s, Request req) throws Request.BadRequest {
        Map<String, Object> body = req.jsonObject();
        if (!(body.get("request") instanceof String request) || request.isBlank()) {
            return Reply.json(422, Json.obj("error", "request is required"));
        }
        long d = s.switches.streamDelayMs;
        List<Reply.Piece> out = new ArrayList<>();
        out.add(data(d, Json.obj("type", "status", "message", "Coordinating specialists...")));
        String[][] agents = {{"researcher", SampleContent.researcherChunk()}, {"coder", SampleContent.coderChunk()}};
        for (String[] a : agents) {
            out.add(data(d, Json.obj("type", "agent_start", "agent", a[0])));
            for (String piece : SampleContent.pieces(a[1], 4)) {
                out.add(data(d, Json.obj("type", "agent_chunk", "agent", a[0], "chunk", piece)));
            }
            out.add(data(d, Json.obj("type", "agent_done", "agent", a[0], "preview", a[1])));
        }
        // The outer "Processing complete." counts as no text: readers follow `result`.
        out.add(data(d, Json.obj("type", "done", "message", "Processing complete.", "result",
                Json.obj("quor_response", SampleContent.analysis(), "agents_used", Json.arr("researcher", "coder"),
                        "elapsed_ms", 1840))));
        return Reply.stream(200, EVENT_STREAM, out, false).header("Cache-Control", "no-cache");
    }

    private static Reply.Piece named(long delay, String event, Object payload) {
        return Reply.Piece.text(delay, "event: " + event + "\ndata: " + Json.write(payload) + "\n\n");
    }

    private static Reply.Piece data(long delay, Object payload) {
        return Reply.Piece.text(delay, "data: " + Json.write(payload) + "\n\n");
    }
}
