package kavelund.standin;

import java.io.IOException;
import java.io.InputStream;
import java.net.Socket;
import java.net.SocketTimeoutException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;

/** The STANDIN_* switches that the supervisor's tests rely on, each started as its own process. */
public final class SwitchesTest {
    static final byte[] PATTERN = "0123456789abcdef".getBytes(StandardCharsets.US_ASCII);

    public static void main(String[] args) throws Exception {
        Check check = new Check("SwitchesTest");
        check.run("healthy after a delay", () -> healthyAfter(check, args));
        check.run("never healthy", () -> neverHealthy(check, args));
        check.run("fixed health status", () -> healthStatus(check, args));
        check.run("output bytes, pid file and log", () -> output(check, args));
        check.run("exit code", () -> exitCode(check, args));
        check.run("silent", () -> silent(check, args));
        check.run("port in use", () -> portInUse(check, args));
        System.exit(check.finish());
    }

    static void healthyAfter(Check check, String[] args) throws Exception {
        try (StandinProcess p = StandinProcess.start(args, Map.of("STANDIN_HEALTHY_AFTER_MS", "1500")).awaitListening()) {
            check.equal(503, p.call("GET", "/actuator/health").status, "unhealthy at first");
            int status = 0;
            for (int i = 0; i < 100 && status != 200; i++) {
                status = p.call("GET", "/actuator/health").status;
                if (status != 200) Thread.sleep(50);
            }
            check.equal(200, status, "healthy later");
            check.equal("UP", Check.member(p.call("GET", "/actuator/health").json(), "status"), "Spring-style body");
        }
    }

    static void neverHealthy(Check check, String[] args) throws Exception {
        // With a delay set as well, it stays unhealthy past the time it would have turned healthy.
        long delayMs = 300;
        var env = Map.of("STANDIN_NEVER_HEALTHY", "1", "STANDIN_HEALTHY_AFTER_MS", String.valueOf(delayMs));
        try (StandinProcess p = StandinProcess.start(args, env).awaitListening()) {
            // The server took its start time before it listened.
            long healthyBy = System.currentTimeMillis() + delayMs;
            check.equal(503, p.call("GET", "/actuator/health").status, "never healthy");
            for (long left; (left = healthyBy - System.currentTimeMillis()) > 0; ) Thread.sleep(left);
            check.equal(503, p.call("GET", "/actuator/health").status, "still not healthy past the delay");
            check.equal(200, p.call("GET", "/v1/models").status, "other routes serve");
        }
    }

    static void healthStatus(Check check, String[] args) throws Exception {
        for (int status : List.of(500, 302, 204, 201)) {
            try (StandinProcess p = StandinProcess.start(args, Map.of("STANDIN_HEALTH_STATUS", String.valueOf(status)))
                    .awaitListening()) {
                check.equal(status, p.call("GET", "/actuator/health").status, "health status " + status);
            }
        }
    }

    static void output(Check check, String[] args) throws Exception {
        var env = Map.of("STANDIN_STDERR_BYTES", "20000", "STANDIN_STDERR_INVALID_UTF8", "1",
                "STANDIN_STDOUT_BYTES", "777", "STANDIN_PID_FILE", "");
        try (StandinProcess p = StandinProcess.start(args, env).awaitListening()) {
            byte[] err = p.stderr();
            check.equal(20003, err.length, "stderr length");
            boolean pattern = true;
            for (int i = 0; i < 20000 && i < err.length; i++) pattern &= err[i] == PATTERN[i % 16];
            check.that(pattern, "stderr byte i is pattern[i % 16]");
            check.that(err.length == 20003 && err[20000] == (byte) 0xFF && err[20001] == (byte) 0xFE
                    && err[20002] == (byte) 0xC3, "invalid UTF-8 at the end");
            byte[] out = p.stdout();
            check.equal(777, out.length, "stdout length");
            check.that(out.length == 777 && out[776] == PATTERN[776 % 16], "stdout pattern");
            String log = Files.readString(p.log);
            check.that(log.contains("STAND-IN"), "log names the stand-in: " + log);
        }
        java.nio.file.Path pidFile = Files.createTempDirectory("standin-pid").resolve("sub").resolve("pid");
        try (StandinProcess p = StandinProcess.start(args, Map.of("STANDIN_PID_FILE", pidFile.toString())).awaitListening()) {
            check.equal(String.valueOf(p.process.pid()), Files.readString(pidFile).trim(), "pid file");
        }
    }

    static void exitCode(Check check, String[] args) throws Exception {
        var env = Map.of("STANDIN_EXIT_CODE", "3", "STANDIN_EXIT_AFTER_MS", "300", "STANDIN_STDERR_BYTES", "100");
        try (StandinProcess p = StandinProcess.start(args, env)) {
            check.that(p.process.waitFor(20, TimeUnit.SECONDS), "exits");
            check.equal(3, p.process.exitValue(), "exit code");
            check.equal(100, p.stderr().length, "stderr written before the exit");
        }
        var silentEnv = Map.of("STANDIN_SILENT", "1", "STANDIN_EXIT_CODE", "4", "STANDIN_EXIT_AFTER_MS", "300");
        try (StandinProcess p = StandinProcess.start(args, silentEnv)) {
            check.that(p.process.waitFor(20, TimeUnit.SECONDS), "silent server exits too");
            check.equal(4, p.process.exitValue(), "silent exit code");
        }
        try (StandinProcess p = StandinProcess.start(args, Map.of("STANDIN_EXIT_CODE", "0"))) {
            check.that(p.process.waitFor(20, TimeUnit.SECONDS), "exits at once");
            check.equal(0, p.process.exitValue(), "exit code 0");
        }
    }

    static void silent(Check check, String[] args) throws Exception {
        try (StandinProcess p = StandinProcess.start(args, Map.of("STANDIN_SILENT", "1")).awaitListening();
                Socket s = HttpCall.open(p.port, "GET", "/actuator/health", Map.of(), null)) {
            s.setSoTimeout(1000);
            InputStream in = s.getInputStream();
            boolean answered;
            try {
                answered = in.read() >= 0;
            } catch (SocketTimeoutException e) {
                answered = false;
            }
            check.that(!answered, "silent: connection accepted, nothing answered, not closed");
        }
    }

    static void portInUse(Check check, String[] args) throws Exception {
        try (StandinProcess first = StandinProcess.start(args, Map.of()).awaitListening()) {
            List<String> cmd = List.of(args[0], "-jar", args[1], "--server.port=" + first.port);
            Process second = new ProcessBuilder(cmd).redirectErrorStream(true).start();
            check.that(second.waitFor(20, TimeUnit.SECONDS), "second server ends");
            String text = new String(second.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            check.equal(1, second.exitValue(), "port in use exit code");
            check.that(text.contains("already in use"), "port in use message: " + text);
        }
    }

}
