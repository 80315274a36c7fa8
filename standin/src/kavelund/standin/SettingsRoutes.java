package kavelund.standin;

import java.util.List;
import java.util.Map;

/** Network access and the search key: written by the settings page, read back. */
final class SettingsRoutes {
    private SettingsRoutes() {}

    static void register(Router r, State s) {
        r.add("GET", "/v1/settings/network", req -> {
            synchronized (s) {
                return Reply.json(Json.obj("allow_internet", s.allowInternet));
            }
        });
        r.add("POST", "/v1/settings/network", req -> {
            Object v = req.jsonObject().get("allow_internet");
            if (!(v instanceof Boolean allow)) return Reply.detail(422, "allow_internet must be a boolean");
            synchronized (s) {
                s.allowInternet = allow;
            }
            return Reply.json(Json.obj("allow_internet", allow));
        });
        r.add("GET", "/v1/settings/search-key", req -> {
            synchronized (s) {
                return Reply.json(Json.obj("configured", s.searchKeyConfigured, "provider", s.searchProvider));
            }
        });
        r.add("POST", "/v1/settings/search-key", req -> saveSearchKey(s, req.jsonObject()));
    }

    /** The key itself is never answered or logged; only whether one is set. */
    private static Reply saveSearchKey(State s, Map<String, Object> body) {
        Object key = body.get("key");
        if (key != null && !(key instanceof String)) return Reply.detail(422, "key must be a text or null");
        Object provider = body.get("provider");
        if (provider != null && !List.of("serpapi", "tavily").contains(provider)) {
            return Reply.detail(422, "provider must be \"serpapi\" or \"tavily\"");
        }
        boolean set = key instanceof String k && !k.isBlank();
        synchronized (s) {
            s.searchKeyConfigured = set;
            s.searchProvider = set ? (provider == null ? "serpapi" : (String) provider) : "";
            return Reply.json(Json.obj("configured", s.searchKeyConfigured, "provider", s.searchProvider));
        }
    }
}
