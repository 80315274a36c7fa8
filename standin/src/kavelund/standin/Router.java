package kavelund.standin;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Method-and-path table. Patterns are "/"-separated segments where "{name}"
 * captures one percent-decoded segment; among several matches the one with
 * the most literal segments wins, so "/v1/connectors/upload/ingest" beats
 * "/v1/connectors/{id}/connect"-like shapes.
 */
public final class Router {
    @FunctionalInterface
    public interface Handler {
        Reply handle(Request request) throws Exception;
    }

    private record Route(String method, String[] segments, int literals, Handler handler) {}

    /** Outcome of a lookup: a handler with its parameters, or why there is none. */
    public record Match(Handler handler, Map<String, String> params, boolean pathKnown) {}

    private final List<Route> routes = new ArrayList<>();

    public Router add(String method, String pattern, Handler handler) {
        String[] segments = split(pattern);
        int literals = 0;
        for (String s : segments) if (!s.startsWith("{")) literals++;
        routes.add(new Route(method, segments, literals, handler));
        return this;
    }

    public Match find(String method, String path) {
        String[] parts = split(path);
        Route best = null;
        Map<String, String> bestParams = null;
        boolean pathKnown = false;
        for (Route r : routes) {
            Map<String, String> params = match(r.segments, parts);
            if (params == null) continue;
            pathKnown = true;
            if (!r.method.equals(method)) continue;
            if (best == null || r.literals > best.literals) {
                best = r;
                bestParams = params;
            }
        }
        return new Match(best == null ? null : best.handler, bestParams, pathKnown);
    }

    /** The methods that some route offers for this path (for the 405 answer's Allow header). */
    public List<String> methodsFor(String path) {
        String[] parts = split(path);
        List<String> out = new ArrayList<>();
        for (Route r : routes) {
            if (match(r.segments, parts) != null && !out.contains(r.method)) out.add(r.method);
        }
        return out;
    }

    private static Map<String, String> match(String[] pattern, String[] parts) {
        if (pattern.length != parts.length) return null;
        Map<String, String> params = new LinkedHashMap<>();
        for (int i = 0; i < pattern.length; i++) {
            String p = pattern[i];
            if (p.startsWith("{")) {
                if (parts[i].isEmpty()) return null;
                params.put(p.substring(1, p.length() - 1), Paths.decodeSegment(parts[i]));
            } else if (!p.equals(parts[i])) {
                return null;
            }
        }
        return params;
    }

    private static String[] split(String path) {
        String p = path.startsWith("/") ? path.substring(1) : path;
        return p.split("/", -1);
    }
}
