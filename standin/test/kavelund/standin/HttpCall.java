package kavelund.standin;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * A raw HTTP/1.1 client over a socket, so tests see exactly the bytes and
 * headers the server sends (chunked bodies are decoded piece by piece).
 */
final class HttpCall {
    private HttpCall() {}

    static final class Response {
        int status;
        final Map<String, String> headers = new LinkedHashMap<>();
        byte[] body = new byte[0];

        String header(String name) {
            return headers.get(name.toLowerCase());
        }

        String text() {
            return new String(body, StandardCharsets.UTF_8);
        }

        Object json() {
            try {
                return Json.parse(text());
            } catch (Json.ParseError e) {
                throw new AssertionError("not JSON (" + e.getMessage() + "): " + text());
            }
        }

        @SuppressWarnings("unchecked")
        Map<String, Object> obj() {
            Object v = json();
            if (!(v instanceof Map)) throw new AssertionError("not a JSON object: " + text());
            return (Map<String, Object>) v;
        }
    }

    static Response send(int port, String method, String path, Map<String, String> headers, String body)
            throws IOException {
        try (Socket s = open(port, method, path, headers, body)) {
            return read(s.getInputStream());
        }
    }

    /** Sends a request and returns the open socket; the caller reads or drops it. */
    static Socket open(int port, String method, String path, Map<String, String> headers, String body)
            throws IOException {
        Socket s = new Socket();
        s.connect(new InetSocketAddress("127.0.0.1", port), 2000);
        s.setSoTimeout(20_000);
        byte[] b = body == null ? new byte[0] : body.getBytes(StandardCharsets.UTF_8);
        StringBuilder req = new StringBuilder();
        req.append(method).append(' ').append(path).append(" HTTP/1.1\r\n");
        if (headers.keySet().stream().noneMatch(k -> k.equalsIgnoreCase("Host"))) {
            req.append("Host: 127.0.0.1:").append(port).append("\r\n");
        }
        req.append("Connection: close\r\n");
        headers.forEach((k, v) -> req.append(k).append(": ").append(v).append("\r\n"));
        if (body != null) req.append("Content-Length: ").append(b.length).append("\r\n");
        req.append("\r\n");
        OutputStream os = s.getOutputStream();
        os.write(req.toString().getBytes(StandardCharsets.UTF_8));
        os.write(b);
        os.flush();
        return s;
    }

    static Response read(InputStream in) throws IOException {
        Response r = readHead(in);
        String te = r.header("transfer-encoding");
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        if (te != null && te.toLowerCase().contains("chunked")) {
            while (true) {
                byte[] piece = readChunk(in);
                if (piece == null) break;
                out.write(piece);
            }
        } else if (r.header("content-length") != null) {
            out.write(in.readNBytes(Integer.parseInt(r.header("content-length").trim())));
        } else {
            out.write(in.readAllBytes());
        }
        r.body = out.toByteArray();
        return r;
    }

    static Response readHead(InputStream in) throws IOException {
        Response r = new Response();
        String status = line(in);
        if (status == null) throw new IOException("connection closed before a status line");
        r.status = Integer.parseInt(status.split(" ")[1]);
        String l;
        while ((l = line(in)) != null && !l.isEmpty()) {
            int colon = l.indexOf(':');
            r.headers.put(l.substring(0, colon).trim().toLowerCase(), l.substring(colon + 1).trim());
        }
        return r;
    }

    /** One chunk of a chunked body, or null at the terminating chunk. */
    static byte[] readChunk(InputStream in) throws IOException {
        String size = line(in);
        if (size == null) throw new IOException("body ended inside chunked encoding");
        int n = Integer.parseInt(size.split(";")[0].trim(), 16);
        if (n == 0) {
            line(in);
            return null;
        }
        byte[] piece = in.readNBytes(n);
        line(in);
        return piece;
    }

    private static String line(InputStream in) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        int c;
        while ((c = in.read()) >= 0) {
            if (c == '\n') break;
            if (c != '\r') b.write(c);
        }
        if (c < 0 && b.size() == 0) return null;
        return b.toString(StandardCharsets.UTF_8);
    }
}
