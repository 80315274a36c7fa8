package kavelund.standin;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/** Splits a multipart/form-data body into its parts (name, file name, bytes). */
final class Multipart {
    private Multipart() {}

    record Part(String name, String fileName, String contentType, byte[] data) {}

    /** The parts of the body, or null when the request is not multipart/form-data with a boundary. */
    static List<Part> parse(Request req) {
        String type = req.headers.getOrDefault("content-type", "");
        if (!type.toLowerCase().startsWith("multipart/form-data")) return null;
        String boundary = null;
        for (String p : type.split(";")) {
            p = p.trim();
            if (p.toLowerCase().startsWith("boundary=")) boundary = unquote(p.substring(9));
        }
        if (boundary == null || boundary.isEmpty()) return null;
        byte[] body = req.body;
        byte[] delim = ("--" + boundary).getBytes(StandardCharsets.ISO_8859_1);
        List<Part> parts = new ArrayList<>();
        int pos = indexOf(body, delim, 0);
        while (pos >= 0) {
            int start = pos + delim.length;
            if (start + 1 < body.length && body[start] == '-' && body[start + 1] == '-') break;
            start = skipLineEnd(body, start);
            int next = indexOf(body, delim, start);
            if (next < 0) break;
            int end = next;
            if (end >= 2 && body[end - 2] == '\r' && body[end - 1] == '\n') end -= 2;
            else if (end >= 1 && body[end - 1] == '\n') end -= 1;
            Part part = part(body, start, end);
            if (part != null) parts.add(part);
            pos = next;
        }
        return parts;
    }

    private static Part part(byte[] body, int start, int end) {
        byte[] sep = "\r\n\r\n".getBytes(StandardCharsets.ISO_8859_1);
        int headEnd = indexOf(body, sep, start);
        if (headEnd < 0 || headEnd > end) return null;
        String head = new String(body, start, headEnd - start, StandardCharsets.UTF_8);
        String name = null, fileName = null, contentType = null;
        for (String line : head.split("\r\n")) {
            String lower = line.toLowerCase();
            if (lower.startsWith("content-disposition:")) {
                name = attribute(line, "name");
                fileName = attribute(line, "filename");
            } else if (lower.startsWith("content-type:")) {
                contentType = line.substring(line.indexOf(':') + 1).trim();
            }
        }
        int dataStart = headEnd + sep.length;
        byte[] data = java.util.Arrays.copyOfRange(body, dataStart, Math.max(dataStart, end));
        return new Part(name, fileName, contentType, data);
    }

    private static String attribute(String line, String key) {
        for (String p : line.split(";")) {
            p = p.trim();
            if (p.startsWith(key + "=")) return unquote(p.substring(key.length() + 1));
        }
        return null;
    }

    private static String unquote(String s) {
        return s.length() >= 2 && s.startsWith("\"") && s.endsWith("\"") ? s.substring(1, s.length() - 1) : s;
    }

    private static int skipLineEnd(byte[] b, int at) {
        if (at < b.length && b[at] == '\r') at++;
        if (at < b.length && b[at] == '\n') at++;
        return at;
    }

    private static int indexOf(byte[] hay, byte[] needle, int from) {
        outer:
        for (int i = Math.max(0, from); i <= hay.length - needle.length; i++) {
            for (int j = 0; j < needle.length; j++) {
                if (hay[i + j] != needle[j]) continue outer;
            }
            return i;
        }
        return -1;
    }
}
