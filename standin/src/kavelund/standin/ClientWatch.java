package kavelund.standin;

import com.sun.net.httpserver.HttpExchange;
import java.io.IOException;
import java.lang.reflect.Field;
import java.nio.ByteBuffer;
import java.nio.channels.SocketChannel;

/**
 * Waits until the client of a held answer goes away. The JDK's HTTP server
 * has no public way to see a peer's close while nothing is written, so this
 * reaches the exchange's socket channel (the jar's manifest opens the
 * package) and reads it: end-of-stream or a reset means the client left.
 * Where the channel cannot be reached, the hold ends after {@link #FALLBACK_MS}.
 */
final class ClientWatch {
    static final long FALLBACK_MS = 10 * 60 * 1000;
    private static final long POLL_MS = 50;

    private ClientWatch() {}

    /** Blocks until the client is gone; returns true when that was observed, false on the fallback cap. */
    static boolean awaitGone(HttpExchange exchange) {
        SocketChannel channel = channelOf(exchange);
        long end = System.currentTimeMillis() + FALLBACK_MS;
        if (channel == null) {
            sleepUntil(end);
            return false;
        }
        ByteBuffer buf = ByteBuffer.allocate(512);
        while (System.currentTimeMillis() < end) {
            buf.clear();
            int n;
            try {
                n = channel.read(buf);
            } catch (IOException e) {
                return true;
            }
            if (n < 0) return true;
            // 0 bytes: the channel is non-blocking; poll. Bytes: a client talking
            // on a held answer is ignored.
            if (n == 0) sleepUntil(Math.min(end, System.currentTimeMillis() + POLL_MS));
        }
        return false;
    }

    private static SocketChannel channelOf(HttpExchange exchange) {
        try {
            Object impl = field(exchange, "impl");
            Object connection = field(impl, "connection");
            Object chan = field(connection, "chan");
            return chan instanceof SocketChannel sc ? sc : null;
        } catch (ReflectiveOperationException | RuntimeException e) {
            return null;
        }
    }

    private static Object field(Object target, String name) throws ReflectiveOperationException {
        for (Class<?> c = target.getClass(); c != null; c = c.getSuperclass()) {
            try {
                Field f = c.getDeclaredField(name);
                f.setAccessible(true);
                return f.get(target);
            } catch (NoSuchFieldException e) {
                // look further up
            }
        }
        throw new NoSuchFieldException(name);
    }

    private static void sleepUntil(long end) {
        long left;
        while ((left = end - System.currentTimeMillis()) > 0) {
            try {
                Thread.sleep(left);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }
}
