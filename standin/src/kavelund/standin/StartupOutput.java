package kavelund.standin;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/** What the switches make the process do before it serves: pid file and output patterns. */
final class StartupOutput {
    /** Repeated to fill the requested byte counts; byte i of a stream is PATTERN[i % 16]. */
    static final byte[] PATTERN = "0123456789abcdef".getBytes(StandardCharsets.US_ASCII);
    static final byte[] INVALID_UTF8 = {(byte) 0xFF, (byte) 0xFE, (byte) 0xC3};

    private StartupOutput() {}

    static void writePidFile(String file) throws IOException {
        if (file == null) return;
        Path p = Path.of(file);
        if (p.getParent() != null) Files.createDirectories(p.getParent());
        Files.writeString(p, ProcessHandle.current().pid() + "\n");
    }

    static void emit(Switches sw) throws IOException {
        // Raw descriptors: the byte counts must be exact, without any encoder in between.
        OutputStream err = new java.io.FileOutputStream(java.io.FileDescriptor.err);
        OutputStream out = new java.io.FileOutputStream(java.io.FileDescriptor.out);
        writePattern(err, sw.stderrBytes);
        if (sw.stderrInvalidUtf8) err.write(INVALID_UTF8);
        err.flush();
        writePattern(out, sw.stdoutBytes);
        out.flush();
    }

    private static void writePattern(OutputStream os, long count) throws IOException {
        byte[] block = new byte[4096];
        for (int i = 0; i < block.length; i++) block[i] = PATTERN[i % PATTERN.length];
        long left = count;
        while (left > 0) {
            int n = (int) Math.min(left, block.length);
            os.write(block, 0, n);
            left -= n;
        }
    }

}
