package kavelund.standin;

import java.io.IOException;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;

/** The stand-in started as a real process, the way the supervisor starts it. */
final class StandinProcess implements AutoCloseable {
    final Process process;
    final int port;
    final Path dir;
    final Path log;

    private StandinProcess(Process process, int port, Path dir, Path log) {
        this.process = process;
        this.port = port;
        this.dir = dir;
        this.log = log;
    }

    /** args[0] is the java launcher, args[1] the jar (as CTest passes them). */
    static StandinProcess start(String[] args, Map<String, String> env, String... extraArgs) throws IOException {
        int port = freePort();
        Path dir = Files.createTempDirectory("standin-test");
        Path log = dir.resolve("logs").resolve("kavelund-backend.log");
        List<String> cmd = new ArrayList<>(List.of(args[0], "-Dspring.profiles.active=embedded",
                "-Dlogging.file.name=" + log, "-jar", args[1], "--server.port=" + port));
        cmd.addAll(List.of(extraArgs));
        ProcessBuilder pb = new ProcessBuilder(cmd);
        pb.environment().keySet().removeIf(k -> k.startsWith("STANDIN_"));
        pb.environment().put("STANDIN_STREAM_DELAY_MS", "0");
        pb.environment().put("STANDIN_CONTROL_TOKEN", CONTROL_TOKEN);
        pb.environment().putAll(env);
        pb.redirectOutput(dir.resolve("stdout").toFile());
        pb.redirectError(dir.resolve("stderr").toFile());
        return new StandinProcess(pb.start(), port, dir, log);
    }

    static int freePort() throws IOException {
        try (ServerSocket s = new ServerSocket(0)) {
            return s.getLocalPort();
        }
    }

    /** Waits until the port accepts connections (bounded). */
    StandinProcess awaitListening() throws Exception {
        long end = System.currentTimeMillis() + 20_000;
        while (System.currentTimeMillis() < end) {
            if (!process.isAlive()) throw new IllegalStateException("stand-in exited: " + process.exitValue());
            try (Socket s = new Socket()) {
                s.connect(new InetSocketAddress("127.0.0.1", port), 200);
                return this;
            } catch (IOException e) {
                Thread.sleep(50);
            }
        }
        throw new IllegalStateException("stand-in did not listen on " + port);
    }

    /** Sent with every call, so the control interface answers. */
    static final String CONTROL_TOKEN = "test-" + Long.toHexString(new java.security.SecureRandom().nextLong());

    HttpCall.Response call(String method, String path) throws IOException {
        return HttpCall.send(port, method, path, Map.of("X-Standin-Token", CONTROL_TOKEN), null);
    }

    HttpCall.Response call(String method, String path, String body) throws IOException {
        return HttpCall.send(port, method, path,
                Map.of("Content-Type", "application/json", "X-Standin-Token", CONTROL_TOKEN), body);
    }

    byte[] stderr() throws IOException {
        return Files.readAllBytes(dir.resolve("stderr"));
    }

    byte[] stdout() throws IOException {
        return Files.readAllBytes(dir.resolve("stdout"));
    }

    @Override
    public void close() throws Exception {
        process.destroyForcibly();
        process.waitFor(10, TimeUnit.SECONDS);
    }
}
