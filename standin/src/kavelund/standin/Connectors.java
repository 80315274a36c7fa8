package kavelund.standin;

import java.time.Instant;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Data-source connectors with state: connecting an OAuth kind answers
 * "oauth_required" and its sign-in page marks it connected a moment later;
 * a sync advances `items_synced` each time its status is read until done.
 */
final class Connectors {
    private Connectors() {}

    static final class Connector {
        final String id;
        final String displayName;
        final boolean oauth;
        boolean connected;
        long chunks;
        long signInDoneAt; // 0: no sign-in running
        boolean syncing;
        long itemsSynced;
        long itemsTotal;
        String lastSync;
        String error;

        Connector(String id, String displayName, boolean oauth) {
            this.id = id;
            this.displayName = displayName;
            this.oauth = oauth;
        }
    }

    private static final String[][] KINDS = {
        {"gmail", "Gmail (Google OAuth)", "oauth"}, {"gmail_imap", "Gmail", "credentials"},
        {"slack", "Slack", "credentials"}, {"notion", "Notion", "credentials"},
        {"granola", "Granola", "credentials"}, {"imessage", "iMessage", "local"},
        {"obsidian", "Obsidian", "credentials"}, {"gdrive", "Google Drive", "oauth"},
        {"gcalendar", "Google Calendar", "oauth"}, {"gcontacts", "Google Contacts", "oauth"},
        {"apple_notes", "Apple Notes", "local"}, {"apple_contacts", "Apple Contacts", "local"},
        {"outlook", "Outlook", "oauth"}, {"dropbox", "Dropbox", "oauth"},
        {"whatsapp", "WhatsApp", "credentials"}, {"upload", "Upload / Paste", "local"},
    };

    static Map<String, Connector> initial() {
        Map<String, Connector> m = new LinkedHashMap<>();
        for (String[] k : KINDS) m.put(k[0], new Connector(k[0], k[1], k[2].equals("oauth")));
        // One source already connected and synced, so the screens have something to show.
        Connector notes = m.get("apple_notes");
        notes.connected = true;
        notes.chunks = 342;
        notes.itemsSynced = 120;
        notes.itemsTotal = 120;
        notes.lastSync = "2026-12-12T09:30:00Z";
        return m;
    }

    static void register(Router r, State s) {
        r.add("GET", "/v1/connectors", req -> list(s));
        r.add("GET", "/v1/connectors/{id}", req -> withConnector(s, req, c -> Reply.json(describe(c))));
        r.add("POST", "/v1/connectors/{id}/connect", req -> connect(s, req));
        r.add("GET", "/v1/connectors/{id}/oauth/start", req -> withConnector(s, req, c -> signIn(s, c)));
        r.add("GET", "/v1/connectors/{id}/oauth/callback", req -> withConnector(s, req, c -> callback(c)));
        r.add("POST", "/v1/connectors/{id}/disconnect", req -> withConnector(s, req, c -> disconnect(c)));
        r.add("GET", "/v1/connectors/{id}/sync", req -> withConnector(s, req, c -> Reply.json(syncStatus(c))));
        r.add("POST", "/v1/connectors/{id}/sync", req -> withConnector(s, req, c -> startSync(c)));
    }

    private interface Action {
        Reply apply(Connector c) throws Exception;
    }

    private static Reply withConnector(State s, Request req, Action action) throws Exception {
        synchronized (s) {
            Connector c = s.connectors.get(req.param("id"));
            if (c == null) return Reply.detail(404, "Unknown connector: " + req.param("id"));
            settle(c);
            return action.apply(c);
        }
    }

    /** Finishes a sign-in whose time has come. */
    private static void settle(Connector c) {
        if (c.signInDoneAt != 0 && System.currentTimeMillis() >= c.signInDoneAt) {
            c.signInDoneAt = 0;
            c.connected = true;
        }
    }

    private static Reply list(State s) {
        List<Object> out = new ArrayList<>();
        synchronized (s) {
            for (Connector c : s.connectors.values()) {
                settle(c);
                out.add(describe(c));
            }
        }
        return Reply.json(Json.obj("connectors", out));
    }

    private static Map<String, Object> describe(Connector c) {
        return Json.obj("connector_id", c.id, "display_name", c.displayName, "connected", c.connected,
                "chunks", c.chunks, "auth_type", c.oauth ? "oauth" : "credentials");
    }

    private static Reply connect(State s, Request req) throws Exception {
        Map<String, Object> creds = req.jsonObject();
        synchronized (s) {
            Connector c = s.connectors.get(req.param("id"));
            if (c == null) return Reply.detail(404, "Unknown connector: " + req.param("id"));
            if ("wrong".equals(creds.get("password")) || "wrong".equals(creds.get("token"))) {
                return Reply.detail(401, "Invalid credentials: LOGIN failed");
            }
            if (c.oauth || creds.containsKey("clientId")) {
                c.signInDoneAt = 0;
                return Reply.json(Json.obj("status", "oauth_required",
                        "oauth_start", "/v1/connectors/" + c.id + "/oauth/start"));
            }
            c.connected = true;
            return Reply.json(Json.obj("status", "connected", "connector_id", c.id));
        }
    }

    /** The "provider sign-in" page: opening it completes the sign-in after a short time. */
    private static Reply signIn(State s, Connector c) {
        c.signInDoneAt = System.currentTimeMillis() + s.switches.connectorSignInMs;
        String page = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in - " + c.displayName
                + "</title></head><body><h1>Stand-in sign-in for " + c.displayName + "</h1>"
                + "<p>No provider is contacted. The connector is marked connected in a moment; "
                + "this window closes by itself.</p><script>setTimeout(function(){window.close()},"
                + (s.switches.connectorSignInMs + 500) + ")</script></body></html>";
        return Reply.text(200, "text/html; charset=utf-8", page);
    }

    private static Reply callback(Connector c) {
        c.connected = true;
        c.signInDoneAt = 0;
        return Reply.text(200, "text/html; charset=utf-8",
                "<!doctype html><html><body><p>" + c.displayName + " connected. You can close this window.</p></body></html>");
    }

    private static Reply disconnect(Connector c) {
        c.connected = false;
        c.syncing = false;
        c.signInDoneAt = 0;
        return Reply.json(Json.obj("status", "disconnected"));
    }

    private static Reply startSync(Connector c) {
        if (!c.connected) return Reply.detail(409, c.displayName + " is not connected");
        c.syncing = true;
        c.itemsSynced = 0;
        c.itemsTotal = 1500;
        c.error = null;
        return Reply.json(Json.obj("status", "started"));
    }

    /** Each read of a running sync moves it on by 250 items; at the total it ends. */
    private static Map<String, Object> syncStatus(Connector c) {
        if (c.syncing) {
            c.itemsSynced = Math.min(c.itemsTotal, c.itemsSynced + 250);
            c.chunks = c.itemsSynced * 2;
            if (c.itemsSynced >= c.itemsTotal) {
                c.syncing = false;
                c.lastSync = Instant.now().toString();
            }
        }
        Map<String, Object> m = Json.obj("connector_id", c.id,
                "state", c.syncing ? "syncing" : (c.connected ? "idle" : "disconnected"),
                "items_synced", c.itemsSynced, "items_total", c.itemsTotal);
        if (c.itemsSynced > 0) m.put("oldest_item_date", "2024-03-01T00:00:00Z");
        if (c.lastSync != null) m.put("last_sync", c.lastSync);
        if (c.error != null) m.put("error", c.error);
        return m;
    }
}
