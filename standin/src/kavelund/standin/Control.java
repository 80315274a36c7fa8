package kavelund.standin;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicReference;

/**
 * The test control interface under {@link #PREFIX}: scripted routes that
 * override the built-in answers until reset, the request journal, and the
 * releases that let a scripted stream go on past a piece written as
 * ["release", text] (see {@link ReleaseGate}).
 */
public final class Control {
    public static final String PREFIX = "/__standin/";

    private record Script(String method, String path, Reply.Piece[] chunks, int status,
            Map<String, String> headers, byte[] body, long delayMs, boolean hold, boolean streamed) {}

    private final List<Script> scripts = new ArrayList<>();
    private final AtomicReference<ReleaseGate> releases = new AtomicReference<>(new ReleaseGate());
    private final Journal journal;

    public Control(Journal journal) {
        this.journal = journal;
    }

    public Reply handle(Request req) throws Request.BadRequest {
        String what = req.method + " " + req.path;
        switch (what) {
            case "POST /__standin/routes":
                addScript(req.jsonObject());
                return Reply.json(Json.obj("ok", true));
            case "DELETE /__standin/routes":
                synchronized (scripts) {
                    scripts.clear();
                }
                releases.getAndSet(new ReleaseGate()).open();
                return Reply.json(Json.obj("ok", true));
            case "POST /__standin/release":
                releases.get().release(releaseCount(req));
                return Reply.json(Json.obj("ok", true));
            case "GET /__standin/routes":
                return Reply.json(describeScripts());
            case "GET /__standin/journal":
                return Reply.json(journal.toJson());
            case "DELETE /__standin/journal":
                journal.clear();
                return Reply.json(Json.obj("ok", true));
            default:
                return Reply.detail(404, "Unknown control request: " + what);
        }
    }

    /** `?count=n` lets a stream go on past n release pieces at once; one by default. */
    private static int releaseCount(Request req) throws Request.BadRequest {
        String count = req.queryValue("count");
        if (count == null) return 1;
        try {
            int n = Integer.parseInt(count);
            if (n >= 1) return n;
        } catch (NumberFormatException e) {
            // answered below
        }
        throw new Request.BadRequest(400, "a release count is a whole number of at least 1");
    }

    /** The scripted answer for this request, or null when none is scripted. */
    public Reply scripted(String method, String path) {
        Script s = null;
        synchronized (scripts) {
            for (Script c : scripts) {
                if ((c.method.equals("*") || c.method.equals(method)) && c.path.equals(path)) s = c;
            }
        }
        if (s == null) return null;
        Reply r;
        if (s.streamed) {
            String type = s.headers.keySet().stream().anyMatch(k -> k.equalsIgnoreCase("content-type"))
                    ? null : "text/event-stream";
            r = Reply.stream(s.status, type, List.of(s.chunks), s.hold).releasedBy(releases.get());
        } else {
            r = Reply.bytes(s.status, defaultType(s), s.body);
        }
        s.headers.forEach(r::header);
        return r.delayed(s.delayMs);
    }

    private static String defaultType(Script s) {
        if (s.headers.keySet().stream().anyMatch(k -> k.equalsIgnoreCase("content-type"))) return null;
        if (s.body.length == 0) return null;
        try {
            Json.parse(new String(s.body, java.nio.charset.StandardCharsets.UTF_8));
            return "application/json";
        } catch (Json.ParseError e) {
            return "text/plain; charset=utf-8";
        }
    }

    private void addScript(Map<String, Object> spec) throws Request.BadRequest {
        String method = text(spec, "method", "GET").toUpperCase();
        String path = text(spec, "path", null);
        if (path == null || !path.startsWith("/")) throw new Request.BadRequest(400, "path must start with /");
        if (path.startsWith(PREFIX)) throw new Request.BadRequest(400, "control paths cannot be scripted");
        int status = (int) number(spec, "status", 200);
        if (status < 100 || status > 599) throw new Request.BadRequest(400, "status must lie in 100..599");
        Map<String, String> headers = new java.util.LinkedHashMap<>();
        Object h = spec.get("headers");
        if (h instanceof Map<?, ?> hm) {
            for (Map.Entry<?, ?> e : hm.entrySet()) headers.put(String.valueOf(e.getKey()), String.valueOf(e.getValue()));
        } else if (h != null) {
            throw new Request.BadRequest(400, "headers must be an object of texts");
        }
        String body = text(spec, "body", "");
        long delay = number(spec, "delayMs", 0);
        boolean hold = Boolean.TRUE.equals(spec.get("hold"));
        Object chunks = spec.get("chunks");
        List<Reply.Piece> pieces = new ArrayList<>();
        if (chunks instanceof List<?> list) {
            for (Object item : list) {
                if (!(item instanceof List<?> pair) || pair.size() != 2 || !(pair.get(1) instanceof String t)) {
                    throw new Request.BadRequest(400, "chunks must be [[delayMs, \"text\"], ...]");
                }
                if (pair.get(0) instanceof Number d) {
                    pieces.add(Reply.Piece.text(Math.max(0, d.longValue()), t));
                } else if ("release".equals(pair.get(0))) {
                    pieces.add(Reply.Piece.text(Reply.Piece.UNTIL_RELEASED, t));
                } else {
                    throw new Request.BadRequest(400, "a chunk's pause is a number of milliseconds or \"release\"");
                }
            }
        } else if (chunks != null) {
            throw new Request.BadRequest(400, "chunks must be an array");
        }
        boolean streamed = chunks != null || hold;
        if (streamed && !body.isEmpty()) pieces.add(0, Reply.Piece.text(0, body));
        Script s = new Script(method, path, pieces.toArray(new Reply.Piece[0]), status, headers,
                body.getBytes(java.nio.charset.StandardCharsets.UTF_8), delay, hold, streamed);
        synchronized (scripts) {
            scripts.removeIf(c -> c.method.equals(s.method) && c.path.equals(s.path));
            scripts.add(s);
        }
    }

    private List<Object> describeScripts() {
        List<Object> out = new ArrayList<>();
        synchronized (scripts) {
            for (Script s : scripts) {
                out.add(Json.obj("method", s.method, "path", s.path, "status", s.status,
                        "hold", s.hold, "chunks", s.chunks.length));
            }
        }
        return out;
    }

    private static String text(Map<String, Object> m, String key, String fallback) throws Request.BadRequest {
        Object v = m.get(key);
        if (v == null) return fallback;
        if (!(v instanceof String s)) throw new Request.BadRequest(400, key + " must be a text");
        return s;
    }

    private static long number(Map<String, Object> m, String key, long fallback) throws Request.BadRequest {
        Object v = m.get(key);
        if (v == null) return fallback;
        if (!(v instanceof Number n)) throw new Request.BadRequest(400, key + " must be a number");
        return n.longValue();
    }
}
