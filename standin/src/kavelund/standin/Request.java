package kavelund.standin;

import java.nio.charset.StandardCharsets;
import java.util.Map;

/** What a route sees of one request: already read, with the path's captured parameters. */
public final class Request {
    public final String method;
    public final String path;
    public final String query;
    /** Header names in lower case; repeated headers joined with ", ". */
    public final Map<String, String> headers;
    public final byte[] body;
    public final Journal.Entry entry;
    public Map<String, String> params = Map.of();

    public Request(String method, String path, String query, Map<String, String> headers, byte[] body,
            Journal.Entry entry) {
        this.method = method;
        this.path = path;
        this.query = query;
        this.headers = headers;
        this.body = body;
        this.entry = entry;
    }

    public String bodyText() {
        return new String(body, StandardCharsets.UTF_8);
    }

    public String param(String name) {
        return params.getOrDefault(name, "");
    }

    /** The value of one query member, percent-decoded, or null. */
    public String queryValue(String name) {
        if (query == null || query.isEmpty()) return null;
        for (String pair : query.split("&")) {
            int eq = pair.indexOf('=');
            String key = eq < 0 ? pair : pair.substring(0, eq);
            if (key.equals(name)) return eq < 0 ? "" : Paths.decodeQuery(pair.substring(eq + 1));
        }
        return null;
    }

    /**
     * The body as a JSON object. An empty body counts as an empty object;
     * anything else that is not an object is a client error.
     */
    @SuppressWarnings("unchecked")
    public Map<String, Object> jsonObject() throws BadRequest {
        String text = bodyText().strip();
        if (text.isEmpty()) return new java.util.LinkedHashMap<>();
        Object value;
        try {
            value = Json.parse(text);
        } catch (Json.ParseError e) {
            throw new BadRequest(400, "Malformed JSON body: " + e.getMessage());
        }
        if (!(value instanceof Map)) throw new BadRequest(400, "Expected a JSON object body");
        return (Map<String, Object>) value;
    }

    /** A failure of the client's making; becomes {"detail": message} with its status. */
    public static final class BadRequest extends Exception {
        public final int status;

        public BadRequest(int status, String message) {
            super(message);
            this.status = status;
        }
    }
}
