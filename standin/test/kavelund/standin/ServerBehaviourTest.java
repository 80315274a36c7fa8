package kavelund.standin;

import java.io.IOException;
import java.io.InputStream;
import java.net.Socket;
import java.net.SocketTimeoutException;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.Map;

/**
 * CORS, the control interface and its journal, client disconnects, bad
 * requests, the web root and the routes whose answers depend on earlier ones.
 */
public final class ServerBehaviourTest {
    public static void main(String[] args) throws Exception {
        Check check = new Check("ServerBehaviourTest");
        try (StandinProcess p = StandinProcess.start(args, Map.of("STANDIN_OAUTH_COMPLETE_MS", "200"))
                .awaitListening()) {
            check.run("cors", () -> cors(check, p));
            check.run("foreign hosts, origins and callers", () -> guard(check, p));
            check.run("bad requests", () -> badRequests(check, p));
            check.run("web root", () -> webRoot(check, p));
            check.run("scripted routes", () -> scripted(check, p));
            check.run("journal", () -> journal(check, p));
            check.run("released streams", () -> released(check, p));
            check.run("released streams after a reset", () -> releasedAfterReset(check, p));
            check.run("disconnect while streaming", () -> disconnect(check, p, false));
            check.run("disconnect while held", () -> disconnect(check, p, true));
            check.run("connector sign-in and sync", () -> connectorFlow(check, p));
            check.run("multipart uploads", () -> multipart(check, p));
            check.run("models and savings state", () -> modelState(check, p));
            check.run("leaderboard merge", () -> leaderboard(check, p));
            check.run("energy samples", () -> energySamples(check, p));
        }
        check.run("ollama stand-in", () -> ollama(check, args));
        System.exit(check.finish());
    }

    static void cors(Check check, StandinProcess p) throws Exception {
        record Origin(String origin, boolean allowed) {}
        for (Origin o : List.of(new Origin("kavelund://localhost", true), new Origin("http://127.0.0.1:5173", true),
                new Origin("http://localhost:4173", true), new Origin("https://example.com", false),
                new Origin("http://localhost.example.com", false), new Origin("null", false))) {
            HttpCall.Response pre = HttpCall.send(p.port, "OPTIONS", "/v1/chat/completions", Map.of("Origin", o.origin,
                    "Access-Control-Request-Method", "POST",
                    "Access-Control-Request-Headers", "authorization,x-api-keys,content-type"), null);
            check.equal(204, pre.status, "preflight status for " + o.origin);
            check.equal(o.allowed ? o.origin : null, pre.header("access-control-allow-origin"), "preflight origin " + o.origin);
            String methods = pre.header("access-control-allow-methods");
            for (String m : List.of("GET", "POST", "PUT", "PATCH", "DELETE")) {
                check.that(methods != null && methods.contains(m), "preflight allows " + m);
            }
            String headers = String.valueOf(pre.header("access-control-allow-headers")).toLowerCase();
            for (String h : List.of("authorization", "x-api-keys", "content-type")) {
                check.that(headers.contains(h), "preflight allows header " + h);
            }
            HttpCall.Response get = HttpCall.send(p.port, "GET", "/v1/models", Map.of("Origin", o.origin), null);
            check.equal(o.allowed ? o.origin : null, get.header("access-control-allow-origin"), "GET origin " + o.origin);
            check.equal("Origin", get.header("vary"), "Vary on " + o.origin);
        }
    }

    static void guard(Check check, StandinProcess p) throws Exception {
        // A rebound name: the request comes from a web site, by its own name.
        for (String host : List.of("evil.example", "evil.example:" + p.port, "localhost.evil.example",
                "127.0.0.1.evil.example", "[::2]:" + p.port)) {
            HttpCall.Response r = HttpCall.send(p.port, "GET", "/v1/info", Map.of("Host", host), null);
            check.equal(421, r.status, "Host " + host);
        }
        for (String host : List.of("localhost", "localhost:" + p.port, "127.0.0.1:" + p.port, "[::1]:" + p.port)) {
            check.equal(200, HttpCall.send(p.port, "GET", "/v1/info", Map.of("Host", host), null).status, "Host " + host);
        }
        // A form post from a web site needs no preflight: refused whatever its content type.
        String before = p.call("GET", "/v1/settings/network").text();
        for (String type : List.of("text/plain", "application/x-www-form-urlencoded", "application/json")) {
            for (String origin : List.of("https://example.com", "null")) {
                HttpCall.Response r = HttpCall.send(p.port, "POST", "/v1/settings/network",
                        Map.of("Origin", origin, "Content-Type", type), "{\"allow_internet\":true}");
                check.equal(403, r.status, "POST from " + origin + " as " + type);
            }
        }
        check.equal(before, p.call("GET", "/v1/settings/network").text(), "refused posts changed nothing");
        check.equal(200, HttpCall.send(p.port, "GET", "/v1/info", Map.of("Origin", "https://example.com"), null).status,
                "a foreign read is answered (without CORS headers)");
        // The journal holds what passed through (keys included): the token or nothing.
        check.equal(403, HttpCall.send(p.port, "GET", "/__standin/journal", Map.of(), null).status, "journal without token");
        check.equal(403, HttpCall.send(p.port, "GET", "/__standin/journal", Map.of("X-Standin-Token", "guess"), null).status,
                "journal with a wrong token");
        check.equal(403, HttpCall.send(p.port, "POST", "/__standin/routes", Map.of("Content-Type", "application/json"),
                "{\"path\":\"/v1/info\"}").status, "scripting without token");
        check.equal(200, p.call("GET", "/__standin/journal").status, "journal with the token");
    }

    static void badRequests(Check check, StandinProcess p) throws Exception {
        record Bad(String method, String path, String body, int status) {}
        for (Bad b : List.of(
                new Bad("POST", "/v1/models/pull", "{\"model\":", 400),
                new Bad("POST", "/v1/settings/network", "[1,2]", 400),
                new Bad("POST", "/v1/settings/network", "[".repeat(100_000), 400),
                new Bad("POST", "/v1/settings/network", "{\"allow_internet\":true} trailing", 400),
                new Bad("POST", "/v1/settings/network", "{\"allow_internet\":\"yes\"}", 422),
                new Bad("POST", "/api/research", "{}", 422),
                new Bad("POST", "/v1/agents/coordinate", "{\"request\":", 400),
                new Bad("GET", "/v1/chat/completions", null, 405),
                new Bad("PUT", "/v1/models", "{}", 405),
                new Bad("GET", "/v1/no-such-thing", null, 404),
                new Bad("POST", "/api/nothing", "{}", 404),
                new Bad("GET", "/v1/connectors/no-such-connector/sync", null, 404),
                new Bad("POST", "/v1/connectors/upload/ingest", "{\"title\":\"t\"}", 422),
                new Bad("POST", "/v1/managed-agents/nobody/channels/bind", "{\"channel_type\":\"slack\"}", 404),
                new Bad("POST", "/__standin/routes", "{\"path\":\"relative\"}", 400),
                new Bad("POST", "/__standin/routes", "{\"path\":\"/x\",\"chunks\":[[1]]}", 400))) {
            String what = b.method + " " + b.path + " " + b.body;
            HttpCall.Response r = b.body == null ? p.call(b.method, b.path) : p.call(b.method, b.path, b.body);
            check.equal(b.status, r.status, what);
            check.that(Check.member(r.json(), "detail") instanceof String, what + " has a detail: " + r.text());
        }
        // The chat request's failure is read as plain text by the interface.
        HttpCall.Response chat = p.call("POST", "/v1/chat/completions", "{\"messages\":[]}");
        check.equal(400, chat.status, "chat without model");
        check.equal(200, p.call("GET", "/actuator/health").status, "still serving after bad requests");
    }

    static void webRoot(Check check, StandinProcess p) throws Exception {
        HttpCall.Response root = p.call("GET", "/");
        check.equal(200, root.status, "GET /");
        check.that(root.header("content-type").startsWith("text/html"), "start page is HTML");
        for (String route : List.of("/dashboard", "/settings", "/data-sources/anything")) {
            HttpCall.Response r = p.call("GET", route);
            check.equal(200, r.status, route);
            check.equal(root.text(), r.text(), route + " falls back to the start page");
        }
        check.equal(404, p.call("GET", "/v1/unknown/path").status, "API paths never fall back");
    }

    @SuppressWarnings("unchecked")
    static void scripted(Check check, StandinProcess p) throws Exception {
        check.equal(200, p.call("POST", "/__standin/routes",
                "{\"method\":\"GET\",\"path\":\"/v1/info\",\"status\":503,\"body\":\"{\\\"detail\\\":\\\"down\\\"}\"}").status,
                "script info");
        HttpCall.Response info = p.call("GET", "/v1/info");
        check.equal(503, info.status, "scripted status");
        check.equal("down", Check.member(info.json(), "detail"), "scripted body");
        check.that(info.header("content-type").startsWith("application/json"), "JSON body gets a JSON type");
        check.equal(200, p.call("GET", "/v1/savings").status, "other routes unchanged");
        p.call("POST", "/__standin/routes", "{\"method\":\"POST\",\"path\":\"/v1/chat/completions\","
                + "\"headers\":{\"X-Test\":\"1\"},\"chunks\":[[0,\"data: {\\\"a\\\":1}\\n\"],[30,\"data: [DONE]\\n\"]]}");
        HttpCall.Response chat = p.call("POST", "/v1/chat/completions", "{}");
        check.equal("data: {\"a\":1}\ndata: [DONE]\n", chat.text(), "scripted chunks in order");
        check.equal("1", chat.header("x-test"), "scripted header");
        check.that(chat.header("content-type").startsWith("text/event-stream"), "chunks default to an event stream");
        List<Object> entries = (List<Object>) p.call("GET", "/__standin/journal").json();
        check.equal(false, Check.member(entries.get(entries.size() - 1), "closed"), "a stream read to its end is not closed");
        check.equal(200, p.call("DELETE", "/__standin/routes").status, "reset");
        check.equal(200, p.call("GET", "/v1/info").status, "built-in answer back after reset");
    }

    @SuppressWarnings("unchecked")
    static void journal(Check check, StandinProcess p) throws Exception {
        p.call("DELETE", "/__standin/journal");
        HttpCall.send(p.port, "POST", "/v1/settings/network?x=1&y=%20", Map.of("Content-Type", "application/json",
                "Authorization", "Bearer k", "X-API-Keys", "{\"google\":\"g\"}"), "{\"allow_internet\":true}");
        List<Object> entries = (List<Object>) p.call("GET", "/__standin/journal").json();
        check.equal(1, entries.size(), "control requests are not journaled");
        Object e = entries.get(0);
        check.equal("POST", Check.member(e, "method"), "journal method");
        check.equal("/v1/settings/network", Check.member(e, "path"), "journal path");
        check.equal("x=1&y=%20", Check.member(e, "query"), "journal query");
        check.equal("Bearer k", Check.member(e, "headers.authorization"), "journal lower-case header");
        check.equal("{\"google\":\"g\"}", Check.member(e, "headers.x-api-keys"), "journal X-API-Keys");
        check.equal("{\"allow_internet\":true}", Check.member(e, "body"), "journal body");
        check.equal(false, Check.member(e, "closed"), "journal closed flag");
        p.call("DELETE", "/__standin/journal");
        check.equal(0, ((List<Object>) p.call("GET", "/__standin/journal").json()).size(), "journal cleared");
    }

    /** A client that leaves mid-answer is noticed: by a failed write, or, when held, by the watch. */
    @SuppressWarnings("unchecked")
    /** A stream waits at a ["release", text] piece until the test lets it go on; a release sent first is kept. */
    static void released(Check check, StandinProcess p) throws Exception {
        p.call("POST", "/__standin/routes",
                "{\"method\":\"GET\",\"path\":\"/gated\",\"chunks\":[[0,\"a\"],[\"release\",\"b\"],[\"release\",\"c\"]]}");
        check.equal(200, p.call("POST", "/__standin/release").status, "release before the stream");
        try (Socket s = HttpCall.open(p.port, "GET", "/gated", Map.of(), null)) {
            InputStream in = s.getInputStream();
            HttpCall.readHead(in);
            check.equal("a", new String(HttpCall.readChunk(in), StandardCharsets.UTF_8), "first piece");
            check.equal("b", new String(HttpCall.readChunk(in), StandardCharsets.UTF_8), "piece after a kept release");
            // A stream that went on by itself would have sent its last piece at once.
            s.setSoTimeout(1000);
            boolean waited = false;
            try {
                HttpCall.readChunk(in);
            } catch (SocketTimeoutException e) {
                waited = true;
            }
            check.that(waited, "the stream waits for the second release");
            s.setSoTimeout(20_000);
            p.call("POST", "/__standin/release");
            check.equal("c", new String(HttpCall.readChunk(in), StandardCharsets.UTF_8), "piece after the release");
            check.that(HttpCall.readChunk(in) == null, "the stream ends");
        }
        // A counted release lets a stream past that many pieces at once.
        p.call("POST", "/__standin/routes",
                "{\"method\":\"GET\",\"path\":\"/gated3\",\"chunks\":[[\"release\",\"a\"],[\"release\",\"b\"],[\"release\",\"c\"]]}");
        check.equal(200, p.call("POST", "/__standin/release?count=3").status, "a counted release");
        try (Socket s = HttpCall.open(p.port, "GET", "/gated3", Map.of(), null)) {
            InputStream in = s.getInputStream();
            HttpCall.readHead(in);
            s.setSoTimeout(20_000);
            StringBuilder all = new StringBuilder();
            for (byte[] piece; (piece = HttpCall.readChunk(in)) != null; ) all.append(new String(piece, StandardCharsets.UTF_8));
            check.equal("abc", all.toString(), "every counted piece, then the end");
        }
        check.equal(400, p.call("POST", "/__standin/release?count=0").status, "a release count is at least 1");
        check.equal(400, p.call("POST", "/__standin/routes", "{\"path\":\"/x\",\"chunks\":[[\"later\",\"a\"]]}").status,
                "a pause is a number or \"release\"");
        p.call("DELETE", "/__standin/routes");
    }

    /**
     * Resetting the routes lets a stream still waiting for a release end at
     * once, and the releases sent after it go to the streams answered after it.
     */
    static void releasedAfterReset(Check check, StandinProcess p) throws Exception {
        String script = "{\"method\":\"GET\",\"path\":\"/gated\",\"chunks\":[[0,\"a\"],[\"release\",\"b\"],[\"release\",\"c\"]]}";
        p.call("POST", "/__standin/routes", script);
        try (Socket left = openGated(check, p, "the earlier stream")) {
            p.call("DELETE", "/__standin/routes");
            check.equal("bc", piecesWithin(left, Integer.MAX_VALUE), "the earlier stream ends once the routes are reset");

            p.call("POST", "/__standin/routes", script);
            try (Socket next = openGated(check, p, "the next stream")) {
                p.call("POST", "/__standin/release");
                check.equal("b", piecesWithin(next, 1), "the next stream takes the release sent after the reset");
            }
        }
        p.call("DELETE", "/__standin/routes");
    }

    /** Opens a stream of /gated and reads up to its first piece, which comes at once. */
    private static Socket openGated(Check check, StandinProcess p, String which) throws Exception {
        Socket socket = HttpCall.open(p.port, "GET", "/gated", Map.of(), null);
        InputStream in = socket.getInputStream();
        HttpCall.readHead(in);
        check.equal("a", new String(HttpCall.readChunk(in), StandardCharsets.UTF_8), "first piece of " + which);
        return socket;
    }

    /** Up to `count` further pieces of the stream, ended by "<still waiting>" when none comes in 10 s. */
    private static String piecesWithin(Socket socket, int count) throws IOException {
        socket.setSoTimeout(10_000);
        InputStream in = socket.getInputStream();
        StringBuilder read = new StringBuilder();
        try {
            byte[] piece;
            for (int i = 0; i < count && (piece = HttpCall.readChunk(in)) != null; i++) {
                read.append(new String(piece, StandardCharsets.UTF_8));
            }
        } catch (SocketTimeoutException e) {
            read.append("<still waiting>");
        }
        return read.toString();
    }

    static void disconnect(Check check, StandinProcess p, boolean hold) throws Exception {
        String path = hold ? "/held" : "/v1/slow";
        StringBuilder chunks = new StringBuilder("[[0,\"data: first\\n\\n\"]");
        if (!hold) for (int i = 0; i < 40; i++) chunks.append(",[50,\"data: more\\n\\n\"]");
        chunks.append("]");
        p.call("POST", "/__standin/routes", "{\"method\":\"GET\",\"path\":\"" + path + "\",\"hold\":" + hold
                + ",\"chunks\":" + chunks + "}");
        p.call("DELETE", "/__standin/journal");
        try (Socket s = HttpCall.open(p.port, "GET", path, Map.of(), null)) {
            InputStream in = s.getInputStream();
            HttpCall.readHead(in);
            check.equal("data: first\n\n", new String(HttpCall.readChunk(in), StandardCharsets.UTF_8), "first chunk");
        }
        boolean closed = false;
        for (int i = 0; i < 100 && !closed; i++) {
            List<Object> entries = (List<Object>) p.call("GET", "/__standin/journal").json();
            closed = !entries.isEmpty() && Boolean.TRUE.equals(Check.member(entries.get(0), "closed"));
            if (!closed) Thread.sleep(50);
        }
        check.that(closed, (hold ? "held" : "streaming") + " answer records the client's leaving");
        p.call("DELETE", "/__standin/routes");
    }

    static void connectorFlow(Check check, StandinProcess p) throws Exception {
        HttpCall.Response c = p.call("POST", "/v1/connectors/gcalendar/connect", "{\"clientId\":\"id\",\"clientSecret\":\"s\"}");
        check.equal("oauth_required", Check.member(c.json(), "status"), "OAuth connectors ask for sign-in");
        String start = (String) Check.member(c.json(), "oauth_start");
        check.equal(false, Check.member(p.call("GET", "/v1/connectors/gcalendar").json(), "connected"), "not yet connected");
        check.equal(200, p.call("GET", start).status, "sign-in page");
        boolean connected = false;
        for (int i = 0; i < 60 && !connected; i++) {
            connected = Boolean.TRUE.equals(Check.member(p.call("GET", "/v1/connectors/gcalendar").json(), "connected"));
            if (!connected) Thread.sleep(50);
        }
        check.that(connected, "connected after the sign-in page");
        check.equal(200, p.call("POST", "/v1/connectors/gcalendar/sync").status, "sync starts");
        long last = -1;
        String state = "syncing";
        for (int i = 0; i < 20 && state.equals("syncing"); i++) {
            Object st = p.call("GET", "/v1/connectors/gcalendar/sync").json();
            long items = ((Number) Check.member(st, "items_synced")).longValue();
            check.that(items > last, "items_synced advances: " + items);
            last = items;
            state = (String) Check.member(st, "state");
        }
        check.that(!state.equals("syncing"), "sync ends");
        check.that(Check.member(p.call("GET", "/v1/connectors/gcalendar/sync").json(), "last_sync") instanceof String,
                "last_sync after the sync");
        p.call("POST", "/v1/connectors/gcalendar/disconnect");
        check.equal(false, Check.member(p.call("GET", "/v1/connectors/gcalendar").json(), "connected"), "disconnected");
        check.equal(409, p.call("POST", "/v1/connectors/gcalendar/sync").status, "no sync while disconnected");
    }

    static void multipart(Check check, StandinProcess p) throws Exception {
        String b = "XyZboundary";
        String two = "--" + b + "\r\nContent-Disposition: form-data; name=\"files\"; filename=\"a.txt\"\r\n"
                + "Content-Type: text/plain\r\n\r\n" + "a".repeat(1200) + "\r\n--" + b
                + "\r\nContent-Disposition: form-data; name=\"files\"; filename=\"b.md\"\r\n\r\n# B\r\n--" + b
                + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nNotes\r\n--" + b + "--\r\n";
        Map<String, String> type = Map.of("Content-Type", "multipart/form-data; boundary=" + b);
        HttpCall.Response r = HttpCall.send(p.port, "POST", "/v1/connectors/upload/ingest/files", type, two);
        check.equal(200, r.status, "files ingest");
        check.equal(4L, Check.member(r.json(), "chunks_added"), "chunks of 1200 + 3 characters");
        check.equal(true, Check.member(p.call("GET", "/v1/connectors/upload").json(), "connected"), "upload lists as connected");
        check.that(((Number) Check.member(p.call("GET", "/v1/connectors/upload/sync").json(), "items_synced")).longValue() >= 2,
                "upload's sync state counts the two files");
        String audio = "--" + b + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"recording.webm\"\r\n"
                + "Content-Type: audio/webm\r\n\r\nWEBMDATA\r\n--" + b + "--\r\n";
        r = HttpCall.send(p.port, "POST", "/v1/speech/transcribe", type, audio);
        check.equal(200, r.status, "transcribe");
        check.that(Check.member(r.json(), "text") instanceof String t && t.contains("8 bytes"), "transcript " + r.text());
        String noFile = "--" + b + "\r\nContent-Disposition: form-data; name=\"other\"\r\n\r\nx\r\n--" + b + "--\r\n";
        r = HttpCall.send(p.port, "POST", "/v1/speech/transcribe", type, noFile);
        check.equal(400, r.status, "transcribe without a file part");
        check.that(Check.member(r.json(), "detail") instanceof String, "transcribe detail");
        check.equal(400, p.call("POST", "/v1/speech/transcribe", "{}").status, "transcribe needs multipart");
    }

    @SuppressWarnings("unchecked")
    static void modelState(Check check, StandinProcess p) throws Exception {
        p.call("POST", "/v1/models/pull", "{\"model\":\"phi3:mini\"}");
        List<Object> data = (List<Object>) Check.member(p.call("GET", "/v1/models").json(), "data");
        check.that(data.stream().anyMatch(m -> "phi3:mini".equals(Check.member(m, "id"))), "pulled model listed");
        check.equal(200, p.call("DELETE", "/v1/models/phi3%3Amini").status, "delete percent-encoded name");
        check.equal(404, p.call("DELETE", "/v1/models/phi3%3Amini").status, "delete again");
        long before = ((Number) Check.member(p.call("GET", "/v1/savings").json(), "total_calls")).longValue();
        p.call("POST", "/v1/chat/completions", StreamFramingTest.CHAT_BODY);
        long after = ((Number) Check.member(p.call("GET", "/v1/savings").json(), "total_calls")).longValue();
        check.equal(before + 1, after, "a chat answer counts in the savings");
        HttpCall.Response range = HttpCall.send(p.port, "GET", "/api/digest/audio", Map.of("Range", "bytes=0-43"), null);
        check.equal(206, range.status, "audio range");
        check.equal("RIFF", new String(range.body, 0, 4, StandardCharsets.US_ASCII), "WAV header");
        check.equal(44, range.body.length, "range length");
    }

    @SuppressWarnings("unchecked")
    static void leaderboard(Check check, StandinProcess p) throws Exception {
        String path = "/rest/v1/savings_entries?on_conflict=anon_id";
        p.call("POST", path, "{\"anon_id\":\"z9\",\"display_name\":\"Zed\",\"total_calls\":1}");
        p.call("POST", path, "{\"anon_id\":\"z9\",\"display_name\":\"Zed\",\"total_calls\":5}");
        List<Object> rows = (List<Object>) p.call("GET", "/rest/v1/savings_entries").json();
        long matching = rows.stream().filter(r -> "z9".equals(Check.member(r, "anon_id"))).count();
        check.equal(1L, matching, "one row per anon_id");
        check.that(rows.stream().anyMatch(r -> Long.valueOf(5).equals(Check.member(r, "total_calls"))), "row merged");
    }

    /** Each read takes one power sample, so a chart has two points after two reads; 120 are kept. */
    @SuppressWarnings("unchecked")
    static void energySamples(Check check, StandinProcess p) throws Exception {
        List<Object> first = (List<Object>) Check.member(p.call("GET", "/v1/telemetry/energy").json(), "samples");
        List<Object> second = (List<Object>) Check.member(p.call("GET", "/v1/telemetry/energy").json(), "samples");
        check.equal(first.size() + 1, second.size(), "one more sample per read");
        check.that(!Check.member(first.get(first.size() - 1), "power_w").equals(
                Check.member(second.get(second.size() - 1), "power_w")), "the power moves between reads");
        List<Object> last = List.of();
        for (int i = 0; i < 125; i++) {
            last = (List<Object>) Check.member(p.call("GET", "/v1/telemetry/energy").json(), "samples");
        }
        check.equal(120, last.size(), "samples kept");
    }

    static void ollama(Check check, String[] args) throws Exception {
        int port = StandinProcess.freePort();
        try (StandinProcess p = StandinProcess.start(args, Map.of(), "--ollama.port=" + port).awaitListening()) {
            HttpCall.Response tags = null;
            for (int i = 0; i < 40 && tags == null; i++) {
                try {
                    tags = HttpCall.send(port, "GET", "/api/tags", Map.of(), null);
                } catch (java.io.IOException e) {
                    Thread.sleep(50);
                }
            }
            check.that(tags != null && Check.member(tags.json(), "models[0].name") instanceof String
                    && Check.member(tags.json(), "models[0].size") instanceof Number, "tags list");
            HttpCall.Response gen = HttpCall.send(port, "POST", "/api/generate", Map.of("Content-Type", "application/json"),
                    "{\"model\":\"qwen2.5:7b\",\"prompt\":\"hi\",\"keep_alive\":\"5m\"}");
            check.that(gen.header("content-type").startsWith("application/x-ndjson"), "NDJSON type");
            String[] lines = gen.text().split("\n");
            for (String l : lines) check.that(Json.parse(l) instanceof Map, "NDJSON line " + l);
            check.equal(true, Check.member(Json.parse(lines[lines.length - 1]), "done"), "last line is done");
            check.that(gen.text().endsWith("\n"), "NDJSON ends with LF");
        }
    }
}
