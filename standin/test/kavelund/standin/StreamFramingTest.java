package kavelund.standin;

import java.io.InputStream;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * Each stream's bytes read the way the interface's readers read them: the
 * chat stream by LF-cut lines with "event:"/"data:" and "[DONE]", the research
 * stream by its "data:" events up to "done", the coordinator stream by
 * blank-line blocks. Also: one flushed chunk per event, and the pacing.
 */
public final class StreamFramingTest {
    static final String CHAT_BODY = "{\"model\":\"qwen2.5:7b\",\"messages\":[{\"role\":\"user\",\"content\":\"Explain\"},"
            + "{\"role\":\"assistant\",\"content\":\"\"}],\"stream\":true,\"temperature\":0.7,\"max_tokens\":512}";
    static final long DELAY_MS = 25;

    public static void main(String[] args) throws Exception {
        Check check = new Check("StreamFramingTest");
        try (StandinProcess p = StandinProcess.start(args, Map.of("STANDIN_STREAM_DELAY_MS", String.valueOf(DELAY_MS)))
                .awaitListening()) {
            check.run("chat stream", () -> chat(check, read(p, "/v1/chat/completions", CHAT_BODY)));
            check.run("research stream", () -> research(check, read(p, "/api/research", "{\"query\":\"launch dates\"}")));
            check.run("coordinator stream",
                    () -> coordinator(check, read(p, "/v1/agents/coordinate", "{\"request\":\"plan\",\"context\":\"\"}")));
        }
        System.exit(check.finish());
    }

    /** The chunks of a streamed answer as they arrived, and how long the whole took. */
    record Streamed(HttpCall.Response head, List<String> chunks, long elapsedMs) {
        String text() {
            return String.join("", chunks);
        }
    }

    static Streamed read(StandinProcess p, String path, String body) throws Exception {
        try (Socket s = HttpCall.open(p.port, "POST", path, Map.of("Content-Type", "application/json"), body)) {
            InputStream in = s.getInputStream();
            HttpCall.Response head = HttpCall.readHead(in);
            long start = System.nanoTime();
            List<String> chunks = new ArrayList<>();
            byte[] piece;
            while ((piece = HttpCall.readChunk(in)) != null) chunks.add(new String(piece, StandardCharsets.UTF_8));
            return new Streamed(head, chunks, (System.nanoTime() - start) / 1_000_000);
        }
    }

    /** Every event is its own flushed chunk, ends with LF, and the events are paced. */
    static void common(Check check, String name, Streamed st, String blockEnd) {
        check.equal(200, st.head.status, name + " status");
        check.that(st.head.header("content-type").startsWith("text/event-stream"), name + " content type");
        check.that(st.chunks.size() > 5, name + " has several events");
        for (String c : st.chunks) check.that(c.endsWith(blockEnd), name + " chunk ends its block: " + c);
        long least = (st.chunks.size() - 2) * DELAY_MS;
        check.that(st.elapsedMs >= least, name + " paced: " + st.elapsedMs + " ms for " + st.chunks.size() + " events");
    }

    static void chat(Check check, Streamed st) throws Exception {
        common(check, "chat", st, "\n\n");
        String text = st.text();
        check.that(text.endsWith("\n"), "chat ends with LF");
        // The chat reader: cut at LF, track the event name, stop at [DONE].
        String event = null;
        StringBuilder answer = new StringBuilder();
        List<String> named = new ArrayList<>();
        Map<String, Object> usage = null, complexity = null;
        boolean done = false;
        String[] lines = text.split("\n", -1);
        int i = 0;
        for (; i < lines.length - 1 && !done; i++) {
            String line = lines[i];
            if (line.startsWith("event: ")) {
                event = line.substring(7).trim();
            } else if (line.startsWith("data: ")) {
                String payload = line.substring(6);
                if (payload.equals("[DONE]")) {
                    done = true;
                    continue;
                }
                Object v = Json.parse(payload);
                if (event != null) {
                    named.add(event);
                    if (event.equals("tool_call_start")) {
                        Object args = Check.member(v, "arguments");
                        check.that(args instanceof String a && Json.parse(a) instanceof Map,
                                "tool_call_start arguments is a JSON object text");
                    }
                    if (event.equals("tool_call_end")) {
                        check.that(Check.member(v, "success") instanceof Boolean, "tool_call_end success");
                        check.that(Check.member(v, "latency") instanceof Number, "tool_call_end latency");
                        check.that(Check.member(v, "result") instanceof String, "tool_call_end result");
                    }
                } else {
                    Object content = Check.member(v, "choices[0].delta.content");
                    if (content instanceof String c) answer.append(c);
                    if (Check.member(v, "usage") instanceof Map<?, ?> u) usage = cast(u);
                    if (Check.member(v, "complexity") instanceof Map<?, ?> c) complexity = cast(c);
                }
                event = null;
            } else if (line.isBlank()) {
                event = null;
            }
        }
        check.that(done, "chat has [DONE]");
        for (; i < lines.length; i++) check.that(lines[i].isEmpty(), "nothing after [DONE]: " + lines[i]);
        check.equal(List.of("agent_turn_start", "inference_start", "tool_call_start", "tool_call_end"), named,
                "chat named events");
        String a = answer.toString();
        for (String must : List.of("|---|", "```", "$$", "[1]", "[2]", "## ")) {
            check.that(a.contains(must), "chat answer holds " + must);
        }
        check.that(usage != null && usage.get("prompt_tokens") instanceof Number
                && usage.get("completion_tokens") instanceof Number && usage.get("total_tokens") instanceof Number,
                "chat usage " + usage);
        check.that(complexity != null && complexity.get("score") instanceof Number
                && complexity.get("tier") instanceof String && complexity.get("suggested_max_tokens") instanceof Number,
                "chat complexity " + complexity);
    }

    static void research(Check check, Streamed st) throws Exception {
        common(check, "research", st, "\n\n");
        List<String> types = new ArrayList<>();
        StringBuilder answer = new StringBuilder();
        for (String line : st.text().split("\n")) {
            if (!line.startsWith("data: ")) continue;
            Object v = Json.parse(line.substring(6));
            String type = (String) Check.member(v, "type");
            if (types.isEmpty() || !types.get(types.size() - 1).equals(type)) types.add(type);
            switch (type) {
                case "search_call" -> check.that(Check.member(v, "arguments.query") instanceof String, "search_call query");
                case "search_result" -> {
                    check.that(Check.member(v, "num_hits") instanceof Number, "num_hits");
                    check.that(Check.member(v, "top_titles") instanceof List, "top_titles");
                    List<?> sources = (List<?>) Check.member(v, "sources");
                    for (int k = 0; k < sources.size(); k++) {
                        Object src = sources.get(k);
                        check.equal((long) k + 1, Check.member(src, "ref"), "source number");
                        for (String m : List.of("title", "url", "sender", "date")) {
                            check.that(Check.member(src, m) instanceof String, "source " + m);
                        }
                    }
                }
                case "system_metrics" -> {
                    for (String m : List.of("power_w", "energy_j", "duration_s")) {
                        check.that(Check.member(v, m) instanceof Number, "system_metrics " + m);
                    }
                }
                case "synthesis" -> answer.append((String) Check.member(v, "text"));
                case "done" -> check.that(Check.member(v, "usage.total_tokens") instanceof Number, "done usage");
                default -> check.that(false, "unexpected research event " + type);
            }
        }
        check.equal(List.of("search_call", "search_result", "system_metrics", "synthesis", "done"), types,
                "research event order");
        check.that(answer.toString().contains("[1]") && answer.toString().contains("[2]"), "research cites [1] [2]");
    }

    static void coordinator(Check check, Streamed st) throws Exception {
        common(check, "coordinator", st, "\n\n");
        // The coordinator reader: blocks cut at blank lines, "data: " lines inside.
        List<String> types = new ArrayList<>();
        Object done = null;
        for (String block : st.text().split("\n\n")) {
            if (block.isBlank()) continue;
            for (String line : block.split("\n")) {
                String t = line.trim();
                check.that(t.startsWith("data: "), "coordinator line is a data line: " + t);
                Object v = Json.parse(t.substring(6));
                String type = (String) Check.member(v, "type");
                if (types.isEmpty() || !types.get(types.size() - 1).equals(type)) types.add(type);
                if (type.equals("agent_chunk")) check.that(Check.member(v, "chunk") instanceof String, "chunk text");
                if (type.equals("done")) done = v;
            }
        }
        check.equal(List.of("status", "agent_start", "agent_chunk", "agent_done", "agent_start", "agent_chunk",
                "agent_done", "done"), types, "coordinator event order");
        check.that(Check.member(done, "result.quor_response") instanceof String r && !r.isBlank(), "done result text");
        check.that(Check.member(done, "result.agents_used") instanceof List<?> l && !l.isEmpty(), "done agents_used");
        check.that(Check.member(done, "result.elapsed_ms") instanceof Number n && n.longValue() > 0, "done elapsed_ms");
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> cast(Map<?, ?> m) {
        return (Map<String, Object>) m;
    }
}
