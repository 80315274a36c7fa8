package kavelund.standin;

import java.nio.charset.StandardCharsets;
import java.security.MessageDigest;

/**
 * Who may talk to this local server. A web site the user visits can reach
 * 127.0.0.1 too: by a name of its own that resolves here (DNS rebinding; the
 * Host then names the site) or by a plain form post (no preflight, whatever
 * the content type). Neither may change anything. The test control interface
 * and its journal (which holds the keys and passwords that passed through)
 * answer only a caller that knows the token the stand-in was started with.
 */
public final class RequestGuard {
    /** The header that carries the control token. */
    public static final String TOKEN_HEADER = "x-standin-token";

    private final byte[] controlToken;

    /** {@code controlToken} null: the control interface is off. */
    public RequestGuard(String controlToken) {
        this.controlToken = controlToken == null ? null : controlToken.getBytes(StandardCharsets.UTF_8);
    }

    /** Why the request is refused before anything else looks at it, or null. */
    public Reply refusal(Request req) {
        String host = req.headers.get("host");
        if (host != null && !loopbackName(host)) {
            return Reply.detail(421, "Refused: the Host " + host + " is not a loopback name");
        }
        String origin = req.headers.get("origin");
        if (origin != null && changesState(req.method) && !Cors.allowed(origin)) {
            return Reply.detail(403, "Refused: " + req.method + " from the origin " + origin);
        }
        return null;
    }

    /** Why a control request is refused, or null when its token is right. */
    public Reply controlRefusal(Request req) {
        if (controlToken == null) {
            return Reply.detail(403, "The control interface is off: start the stand-in with STANDIN_CONTROL_TOKEN set");
        }
        String given = req.headers.get(TOKEN_HEADER);
        if (given == null || !MessageDigest.isEqual(controlToken, given.getBytes(StandardCharsets.UTF_8))) {
            return Reply.detail(403, "The control interface needs the stand-in's token in X-Standin-Token");
        }
        return null;
    }

    static boolean changesState(String method) {
        return !(method.equals("GET") || method.equals("HEAD") || method.equals("OPTIONS"));
    }

    /** "localhost", "127.0.0.1" or "[::1]", with or without a port. */
    static boolean loopbackName(String hostHeader) {
        String h = hostHeader.trim().toLowerCase();
        String name;
        if (h.startsWith("[")) {
            int close = h.indexOf(']');
            if (close < 0) return false;
            name = h.substring(1, close);
            String rest = h.substring(close + 1);
            if (!rest.isEmpty() && !rest.matches(":[0-9]{1,5}")) return false;
        } else {
            int colon = h.indexOf(':');
            name = colon < 0 ? h : h.substring(0, colon);
            if (colon >= 0 && !h.substring(colon).matches(":[0-9]{1,5}")) return false;
        }
        return name.equals("localhost") || name.equals("127.0.0.1") || name.equals("::1");
    }
}
