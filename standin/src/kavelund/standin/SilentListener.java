package kavelund.standin;

import java.io.IOException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.util.ArrayDeque;
import java.util.Deque;

/** Accepts connections and never answers, for probes that must run into their time limit. */
final class SilentListener {
    private static final int KEEP = 1000;

    private SilentListener() {}

    /** Binds now (so a taken port fails here) and accepts on a thread of its own. */
    static void start(int port) throws IOException {
        ServerSocket server = new ServerSocket();
        server.setReuseAddress(true);
        server.bind(new InetSocketAddress(InetAddress.getByName("127.0.0.1"), port), 128);
        Thread t = new Thread(() -> acceptForever(server), "standin-silent");
        t.start();
    }

    private static void acceptForever(ServerSocket server) {
        Deque<Socket> held = new ArrayDeque<>();
        while (true) {
            try {
                held.addLast(server.accept());
                // Held sockets are never read; drop the oldest so the set stays bounded.
                if (held.size() > KEEP) held.removeFirst().close();
            } catch (IOException e) {
                return;
            }
        }
    }
}
