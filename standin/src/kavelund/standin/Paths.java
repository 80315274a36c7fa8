package kavelund.standin;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;

/** Percent-decoding of path segments and query values (UTF-8). */
public final class Paths {
    private Paths() {}

    /** Decodes a path segment: "%xx" runs become UTF-8 text, "+" stays a plus. */
    public static String decodeSegment(String s) {
        return decode(s, false);
    }

    /** Decodes a query value, where "+" stands for a blank. */
    public static String decodeQuery(String s) {
        return decode(s, true);
    }

    private static String decode(String s, boolean plusIsBlank) {
        StringBuilder sb = new StringBuilder(s.length());
        ByteArrayOutputStream pending = new ByteArrayOutputStream();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '%' && isHexPair(s, i + 1)) {
                pending.write(Integer.parseInt(s.substring(i + 1, i + 3), 16));
                i += 2;
                continue;
            }
            if (pending.size() > 0) {
                sb.append(pending.toString(StandardCharsets.UTF_8));
                pending.reset();
            }
            sb.append(plusIsBlank && c == '+' ? ' ' : c);
        }
        if (pending.size() > 0) sb.append(pending.toString(StandardCharsets.UTF_8));
        return sb.toString();
    }

    private static boolean isHexPair(String s, int at) {
        return at + 1 < s.length()
                && Character.digit(s.charAt(at), 16) >= 0
                && Character.digit(s.charAt(at + 1), 16) >= 0;
    }
}
