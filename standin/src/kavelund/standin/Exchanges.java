package kavelund.standin;

import com.sun.net.httpserver.Headers;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpHandler;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The one handler behind every request: reads it, journals it, answers CORS
 * preflights, then asks in turn the control interface, the scripted routes,
 * the built-in routes and the web root. Every failure inside one exchange is
 * answered (or the connection dropped) without touching the server.
 */
public final class Exchanges implements HttpHandler {
    private static final int MAX_BODY = 64 * 1024 * 1024;

    private final Router router;
    private final Control control;
    private final WebRoot webRoot;
    private final Journal journal;
    private final ServerLog log;
    private final RequestGuard guard;

    public Exchanges(Router router, Control control, WebRoot webRoot, Journal journal, ServerLog log,
            RequestGuard guard) {
        this.router = router;
        this.control = control;
        this.webRoot = webRoot;
        this.journal = journal;
        this.log = log;
        this.guard = guard;
    }

    @Override
    public void handle(HttpExchange ex) {
        Journal.Entry entry = null;
        try {
            String method = ex.getRequestMethod().toUpperCase();
            String path = ex.getRequestURI().getRawPath();
            String query = ex.getRequestURI().getRawQuery();
            Map<String, String> headers = lowerCaseHeaders(ex.getRequestHeaders());
            byte[] body = readBody(ex.getRequestBody());
            boolean tooLarge = body == null;
            if (tooLarge) body = new byte[0];
            boolean controlPath = path.startsWith(Control.PREFIX);
            if (!controlPath) entry = journal.add(method, path, query == null ? "" : query, headers, body);
            Request req = new Request(method, path, query == null ? "" : query, headers, body, entry);
            Reply reply = tooLarge
                    ? Reply.detail(413, "Request body larger than " + MAX_BODY + " bytes")
                    : answer(req, ex, controlPath);
            if (!controlPath) log.line(method + " " + path + " -> " + reply.status);
            send(ex, req, reply);
        } catch (Throwable t) {
            if (entry != null && t instanceof IOException) entry.markClosed();
            try {
                send(ex, null, Reply.detail(500, "Internal stand-in error: " + t));
            } catch (Throwable ignored) {
                // The answer may already be under way; nothing more to do.
            }
        } finally {
            ex.close();
        }
    }

    private Reply answer(Request req, HttpExchange ex, boolean controlPath) {
        try {
            Reply refused = guard.refusal(req);
            if (refused != null) return refused;
            if (req.method.equals("OPTIONS")) return preflight(req);
            if (controlPath) {
                if (!ex.getRemoteAddress().getAddress().isLoopbackAddress()) {
                    return Reply.detail(403, "The control interface answers loopback clients only");
                }
                Reply noToken = guard.controlRefusal(req);
                return noToken != null ? noToken : control.handle(req);
            }
            Reply scripted = control.scripted(req.method, req.path);
            if (scripted != null) return scripted;
            Router.Match m = router.find(req.method, req.path);
            if (m.handler() == null && req.method.equals("HEAD")) m = router.find("GET", req.path);
            if (m.handler() != null) {
                req.params = m.params();
                return m.handler().handle(req);
            }
            if (m.pathKnown()) {
                return Reply.detail(405, "Method " + req.method + " is not allowed on " + req.path)
                        .header("Allow", String.join(", ", router.methodsFor(req.path)));
            }
            if (!WebRoot.isApiPath(req.path) && (req.method.equals("GET") || req.method.equals("HEAD"))) {
                return webRoot.serve(req.path);
            }
            return Reply.detail(404, "Not found: " + req.method + " " + req.path);
        } catch (Request.BadRequest e) {
            return Reply.detail(e.status, e.getMessage());
        } catch (Exception e) {
            return Reply.detail(500, "Internal stand-in error: " + e);
        }
    }

    private static Reply preflight(Request req) {
        Reply r = Reply.empty(204)
                .header("Access-Control-Allow-Methods", Cors.ALLOW_METHODS)
                .header("Access-Control-Allow-Headers", Cors.ALLOW_HEADERS)
                .header("Access-Control-Max-Age", "600");
        if ("true".equals(req.headers.get("access-control-request-private-network"))) {
            r.header("Access-Control-Allow-Private-Network", "true");
        }
        return r;
    }

    private void send(HttpExchange ex, Request req, Reply reply) throws IOException {
        Headers out = ex.getResponseHeaders();
        String origin = ex.getRequestHeaders().getFirst("Origin");
        if (Cors.allowed(origin)) out.set("Access-Control-Allow-Origin", origin);
        out.set("Vary", "Origin");
        if (reply.contentType != null) out.set("Content-Type", reply.contentType);
        reply.headers.forEach(out::set);
        pause(reply.delayMs);
        boolean head = req != null && req.method.equals("HEAD");
        if (!reply.streamed()) {
            boolean noBody = reply.body.length == 0 || head || reply.status == 204 || reply.status == 304;
            ex.sendResponseHeaders(reply.status, noBody ? -1 : reply.body.length);
            if (!noBody) {
                try (OutputStream os = ex.getResponseBody()) {
                    os.write(reply.body);
                }
            }
            return;
        }
        Journal.Entry entry = req == null ? null : req.entry;
        ex.sendResponseHeaders(reply.status, 0);
        OutputStream os = ex.getResponseBody();
        try {
            os.flush();
            for (Reply.Piece piece : reply.pieces) {
                if (piece.delayMs() == Reply.Piece.UNTIL_RELEASED) reply.releases.pass();
                else pause(piece.delayMs());
                os.write(piece.bytes());
                os.flush();
            }
            if (reply.hold) {
                if (ClientWatch.awaitGone(ex) && entry != null) entry.markClosed();
                return;
            }
            os.close();
        } catch (IOException e) {
            if (entry != null) entry.markClosed();
        }
    }

    /** Sleeps for scripted delays; an interrupt ends the wait early and stays set. */
    static void pause(long ms) {
        if (ms <= 0) return;
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static Map<String, String> lowerCaseHeaders(Headers headers) {
        Map<String, String> out = new LinkedHashMap<>();
        for (Map.Entry<String, List<String>> e : headers.entrySet()) {
            out.put(e.getKey().toLowerCase(), String.join(", ", e.getValue()));
        }
        return out;
    }

    /** The whole body, or null when it is larger than {@link #MAX_BODY} (the rest is drained). */
    private static byte[] readBody(InputStream in) throws IOException {
        byte[] body = in.readNBytes(MAX_BODY + 1);
        if (body.length <= MAX_BODY) return body;
        in.transferTo(OutputStream.nullOutputStream());
        return null;
    }
}
