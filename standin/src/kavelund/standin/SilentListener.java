package kavelund.standin;

import java.io.IOException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.util.ArrayList;
import java.util.List;

/** Accepts connections and never answers, for probes that must run into their time limit. */
final class SilentListener {
    private final int port;

    SilentListener(int port) {
        this.port = port;
    }

    void run() throws IOException {
        List<Socket> held = new ArrayList<>();
        try (ServerSocket server = new ServerSocket()) {
            server.setReuseAddress(true);
            server.bind(new InetSocketAddress(InetAddress.getByName("127.0.0.1"), port), 128);
            while (true) {
                Socket s = server.accept();
                held.add(s);
                // Forget sockets the peer has closed long ago so the list stays small.
                if (held.size() > 1000) held.remove(0).close();
            }
        }
    }
}
