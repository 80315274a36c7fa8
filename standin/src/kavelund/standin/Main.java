package kavelund.standin;

import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.net.BindException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * A stand-in for the product's local server: the same command line, the same
 * HTTP interface, deterministic canned data and no AI at all. Used to develop
 * and test the desktop program and its web interface without the real server.
 */
public final class Main {
    private Main() {}

    public static void main(String[] args) throws Exception {
        // The JDK's HTTP server logs warnings to standard error; the
        // supervisor's tests count our standard error bytes exactly.
        System.setProperty("jdk.system.logger.level", "OFF");
        int port = 8000;
        Integer ollamaPort = null;
        String logFile = System.getProperty("logging.file.name");
        for (String a : args) {
            if (a.startsWith("--server.port=")) port = Integer.parseInt(a.substring("--server.port=".length()));
            else if (a.startsWith("--ollama.port=")) ollamaPort = Integer.parseInt(a.substring("--ollama.port=".length()));
            else if (a.startsWith("--logging.file.name=")) logFile = a.substring("--logging.file.name=".length());
        }
        Switches sw = new Switches();
        ServerLog log = new ServerLog(logFile);
        StartupOutput.writePidFile(sw.pidFile);
        log.line("Kavelund local server STAND-IN (deterministic canned data, no AI) starting on 127.0.0.1:" + port
                + " profile=" + System.getProperty("spring.profiles.active", "default"));
        // The patterns go out before the port opens, so that nothing we log
        // about requests can land between them in a shared log file.
        StartupOutput.emit(sw);

        try {
            if (sw.silent) {
                SilentListener.start(port);
                log.line("Silent mode: connections on port " + port + " are accepted and never answered");
            } else {
                HttpServer server = startServer(port, sw, log, ollamaPort);
                log.line("Stand-in ready on http://127.0.0.1:" + server.getAddress().getPort());
            }
        } catch (BindException e) {
            if (sw.exitCode != null) {
                exitLater(sw);
                return;
            }
            System.err.println("Web server failed to start. Port " + port + " was already in use.");
            log.line("Port " + port + " was already in use");
            System.exit(1);
            return;
        }
        if (sw.exitCode != null) exitLater(sw);
    }

    private static void exitLater(Switches sw) throws InterruptedException {
        if (sw.exitAfterMs > 0) Thread.sleep(sw.exitAfterMs);
        Runtime.getRuntime().halt(sw.exitCode);
    }

    static HttpServer startServer(int port, Switches sw, ServerLog log, Integer ollamaPort) throws IOException {
        InetAddress loopback = InetAddress.getByName("127.0.0.1");
        ExecutorService pool = Executors.newCachedThreadPool(r -> {
            Thread t = new Thread(r, "standin-http");
            t.setDaemon(true);
            return t;
        });
        if (ollamaPort != null) {
            HttpServer ollama = HttpServer.create(new InetSocketAddress(loopback, ollamaPort), 64);
            ollama.createContext("/", new OllamaStandin(sw));
            ollama.setExecutor(pool);
            ollama.start();
            log.line("Ollama stand-in on http://127.0.0.1:" + ollama.getAddress().getPort());
        }
        Journal journal = new Journal();
        Control control = new Control(journal);
        State state = new State(sw, System.currentTimeMillis());
        Router router = Routes.build(state);
        HttpServer server = HttpServer.create(new InetSocketAddress(loopback, port), 128);
        server.createContext("/", new Exchanges(router, control, new WebRoot(), journal, log,
                new RequestGuard(sw.controlToken)));
        server.setExecutor(pool);
        server.start();
        // The pool's threads are daemons; this one keeps the process alive.
        Thread keeper = new Thread(() -> {
            try {
                Thread.sleep(Long.MAX_VALUE);
            } catch (InterruptedException ignored) {
                // end of process
            }
        }, "standin-keepalive");
        keeper.start();
        return server;
    }
}
