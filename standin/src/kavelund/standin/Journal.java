package kavelund.standin;

import java.nio.charset.StandardCharsets;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import java.util.Map;

/**
 * The record of requests that tests read back through the control interface.
 * Bounded, so a stand-in left running under a polling interface does not grow
 * without end; the oldest entries go first.
 */
public final class Journal {
    static final int LIMIT = 5000;

    /** One request as received; {@code closed} turns true when the client went away mid-answer. */
    public static final class Entry {
        final String method;
        final String path;
        final String query;
        final Map<String, String> headers;
        final String body;
        volatile boolean closed;

        Entry(String method, String path, String query, Map<String, String> headers, byte[] body) {
            this.method = method;
            this.path = path;
            this.query = query;
            this.headers = headers;
            this.body = new String(body, StandardCharsets.UTF_8);
        }

        public void markClosed() { closed = true; }

        Map<String, Object> toJson() {
            return Json.obj("method", method, "path", path, "query", query, "headers", headers,
                    "body", body, "closed", closed);
        }
    }

    private final Deque<Entry> entries = new ArrayDeque<>();

    public synchronized Entry add(String method, String path, String query, Map<String, String> headers,
            byte[] body) {
        Entry e = new Entry(method, path, query, headers, body);
        entries.addLast(e);
        while (entries.size() > LIMIT) entries.removeFirst();
        return e;
    }

    public synchronized void clear() { entries.clear(); }

    public synchronized List<Object> toJson() {
        List<Object> out = new ArrayList<>();
        for (Entry e : entries) out.add(e.toJson());
        return out;
    }
}
