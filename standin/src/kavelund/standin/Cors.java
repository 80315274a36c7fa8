package kavelund.standin;

import java.net.URI;

/**
 * Cross-origin answers for the desktop window (its custom-scheme origin such
 * as "kavelund://localhost") and for pages served from other loopback ports.
 * Only origins whose host is the loopback name or address are echoed: a web
 * site the user happens to visit must not read this local server's answers.
 */
public final class Cors {
    private Cors() {}

    public static final String ALLOW_METHODS = "GET, POST, PUT, PATCH, DELETE, OPTIONS";
    public static final String ALLOW_HEADERS = "Authorization, X-API-Keys, Content-Type";

    public static boolean allowed(String origin) {
        if (origin == null || origin.isEmpty()) return false;
        try {
            URI uri = new URI(origin);
            String host = uri.getHost();
            if (uri.getScheme() == null || host == null) return false;
            if (host.startsWith("[") && host.endsWith("]")) host = host.substring(1, host.length() - 1);
            return host.equals("localhost") || host.equals("127.0.0.1") || host.equals("::1");
        } catch (Exception e) {
            return false;
        }
    }
}
