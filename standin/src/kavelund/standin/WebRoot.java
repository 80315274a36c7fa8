package kavelund.standin;

import java.io.IOException;
import java.io.InputStream;
import java.util.Locale;
import java.util.Map;

/**
 * Serves the built web interface that the jar carries under "webroot/", so
 * the interface runs as a plain page from this origin. A path that names no
 * file falls back to "path.html", "path/index.html" and last the start page,
 * so client-side routes such as "/dashboard" load the interface.
 */
public final class WebRoot {
    static final String ROOT = "/webroot";

    private static final Map<String, String> TYPES = Map.ofEntries(
            Map.entry("html", "text/html; charset=utf-8"),
            Map.entry("js", "text/javascript; charset=utf-8"),
            Map.entry("mjs", "text/javascript; charset=utf-8"),
            Map.entry("css", "text/css; charset=utf-8"),
            Map.entry("json", "application/json"),
            Map.entry("webmanifest", "application/manifest+json"),
            Map.entry("svg", "image/svg+xml"),
            Map.entry("png", "image/png"),
            Map.entry("jpg", "image/jpeg"),
            Map.entry("jpeg", "image/jpeg"),
            Map.entry("gif", "image/gif"),
            Map.entry("webp", "image/webp"),
            Map.entry("ico", "image/x-icon"),
            Map.entry("woff", "font/woff"),
            Map.entry("woff2", "font/woff2"),
            Map.entry("ttf", "font/ttf"),
            Map.entry("txt", "text/plain; charset=utf-8"),
            Map.entry("map", "application/json"),
            Map.entry("wasm", "application/wasm"),
            Map.entry("wav", "audio/wav"),
            Map.entry("mp3", "audio/mpeg"));

    static final String NOT_BUILT_PAGE = "<!doctype html><html><head><meta charset=\"utf-8\">"
            + "<title>Kavelund stand-in</title></head><body><h1>Interface not built</h1>"
            + "<p>This stand-in server was built before the web interface (web/dist). "
            + "Build the web interface and then the stand-in again.</p></body></html>";

    /** Paths of the server's own interface; they never fall back to the start page. */
    public static boolean isApiPath(String path) {
        return path.equals("/health") || path.equals("/v1") || path.startsWith("/v1/") || path.startsWith("/api/")
                || path.equals("/api") || path.startsWith("/actuator") || path.startsWith("/rest/")
                || path.startsWith(Control.PREFIX);
    }

    public Reply serve(String rawPath) throws IOException {
        String path = Paths.decodeSegment(rawPath);
        if (path.contains("..") || path.contains("\\") || path.contains("\0")) path = "/";
        if (path.isEmpty() || path.equals("/")) path = "/index.html";
        String[] candidates = {path, path + ".html", path.replaceAll("/+$", "") + "/index.html", "/index.html"};
        for (String c : candidates) {
            byte[] bytes = load(c);
            if (bytes != null) {
                Reply r = Reply.bytes(200, typeOf(c), bytes);
                if (c.equals("/index.html") || c.endsWith("sw.js")) r.header("Cache-Control", "no-cache");
                return r;
            }
        }
        return Reply.text(200, "text/html; charset=utf-8", NOT_BUILT_PAGE);
    }

    static String typeOf(String path) {
        int dot = path.lastIndexOf('.');
        String ext = dot < 0 ? "" : path.substring(dot + 1).toLowerCase(Locale.ROOT);
        return TYPES.getOrDefault(ext, "application/octet-stream");
    }

    private static byte[] load(String path) throws IOException {
        if (path.endsWith("/")) return null;
        java.net.URL url = WebRoot.class.getResource(ROOT + path);
        if (url == null) return null;
        java.net.URLConnection conn = url.openConnection();
        // A jar lookup of "dir" also finds the folder entry "dir/": not a file.
        if (conn instanceof java.net.JarURLConnection jar && jar.getJarEntry().isDirectory()) return null;
        if (url.getProtocol().equals("file") && new java.io.File(url.getPath()).isDirectory()) return null;
        try (InputStream in = conn.getInputStream()) {
            return in.readAllBytes();
        }
    }
}
