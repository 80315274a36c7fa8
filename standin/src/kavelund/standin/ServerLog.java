package kavelund.standin;

import java.io.FileOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Instant;

/**
 * The stand-in's own log lines, appended to the file named by
 * -Dlogging.file.name (the same file the supervisor copies our output into).
 * Without a file the lines are dropped: standard output and error stay free
 * for the byte patterns that the supervisor's tests ask for.
 */
public final class ServerLog {
    private final Path file;

    public ServerLog(String fileName) {
        this.file = fileName == null || fileName.isEmpty() ? null : Path.of(fileName);
        if (file != null && file.getParent() != null) {
            try {
                Files.createDirectories(file.getParent());
            } catch (IOException ignored) {
                // A log that cannot be written must not stop the server.
            }
        }
    }

    public synchronized void line(String message) {
        if (file == null) return;
        String text = Instant.now() + " INFO standin : " + message + "\n";
        try (FileOutputStream out = new FileOutputStream(file.toFile(), true)) {
            out.write(text.getBytes(StandardCharsets.UTF_8));
        } catch (IOException ignored) {
            // Same as above: logging is best effort.
        }
    }
}
