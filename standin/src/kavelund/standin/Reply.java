package kavelund.standin;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * One answer, built by a route and sent by {@link Exchanges}. Either a whole
 * body sent at once, or a list of pieces written one by one with a pause
 * before each (a stream); a held stream stays open after its last piece until
 * the client goes.
 */
public final class Reply {
    /**
     * One piece of a streamed body and the pause before it is written; a pause of
     * {@link #UNTIL_RELEASED} lasts until the test lets the stream go on.
     */
    public record Piece(long delayMs, byte[] bytes) {
        public static final long UNTIL_RELEASED = -1;

        public static Piece text(long delayMs, String text) {
            return new Piece(delayMs, text.getBytes(StandardCharsets.UTF_8));
        }
    }

    public final int status;
    public final String contentType;
    public final Map<String, String> headers = new LinkedHashMap<>();
    public final byte[] body;
    public final List<Piece> pieces;
    public final boolean hold;
    public long delayMs;
    /** Where the stream waits at its ["release", text] pieces; scripted streams only. */
    ReleaseGate releases;

    private Reply(int status, String contentType, byte[] body, List<Piece> pieces, boolean hold) {
        this.status = status;
        this.contentType = contentType;
        this.body = body;
        this.pieces = pieces;
        this.hold = hold;
    }

    public boolean streamed() { return pieces != null; }

    public static Reply json(int status, Object value) {
        return bytes(status, "application/json", Json.write(value).getBytes(StandardCharsets.UTF_8));
    }

    public static Reply json(Object value) { return json(200, value); }

    public static Reply detail(int status, String detail) {
        return json(status, Json.obj("detail", detail));
    }

    public static Reply text(int status, String contentType, String text) {
        return bytes(status, contentType, text.getBytes(StandardCharsets.UTF_8));
    }

    public static Reply bytes(int status, String contentType, byte[] body) {
        return new Reply(status, contentType, body, null, false);
    }

    public static Reply empty(int status) {
        return new Reply(status, null, new byte[0], null, false);
    }

    public static Reply stream(int status, String contentType, List<Piece> pieces, boolean hold) {
        return new Reply(status, contentType, null, new ArrayList<>(pieces), hold);
    }

    public Reply header(String name, String value) {
        headers.put(name, value);
        return this;
    }

    Reply releasedBy(ReleaseGate gate) {
        this.releases = gate;
        return this;
    }

    /** Pause before the whole answer is sent (scripted slow answers). */
    public Reply delayed(long ms) {
        this.delayMs = ms;
        return this;
    }
}
