package kavelund.standin;

/**
 * The behaviour switches that the supervisor's tests set through the
 * environment. Read once at start: a process's environment does not change.
 */
public final class Switches {
    public final long healthyAfterMs = number("STANDIN_HEALTHY_AFTER_MS", 0);
    public final boolean neverHealthy = flag("STANDIN_NEVER_HEALTHY");
    public final Integer healthStatus = optionalInt("STANDIN_HEALTH_STATUS");
    public final long stderrBytes = number("STANDIN_STDERR_BYTES", 0);
    public final boolean stderrInvalidUtf8 = flag("STANDIN_STDERR_INVALID_UTF8");
    public final long stdoutBytes = number("STANDIN_STDOUT_BYTES", 0);
    public final Integer exitCode = optionalInt("STANDIN_EXIT_CODE");
    public final long exitAfterMs = number("STANDIN_EXIT_AFTER_MS", 0);
    public final boolean silent = flag("STANDIN_SILENT");
    public final String pidFile = text("STANDIN_PID_FILE");
    public final long streamDelayMs = number("STANDIN_STREAM_DELAY_MS", 30);
    public final boolean analyticsEnabled = flag("STANDIN_ANALYTICS_ENABLED");
    public final long connectorSignInMs = number("STANDIN_OAUTH_COMPLETE_MS", 1500);
    /** The test control interface's token; it is off without one. (The environment, unlike the command line, is readable only by the same user.) */
    public final String controlToken = text("STANDIN_CONTROL_TOKEN");

    private static String text(String name) {
        String v = System.getenv(name);
        return v == null || v.isEmpty() ? null : v;
    }

    private static boolean flag(String name) {
        String v = text(name);
        return v != null && !v.equals("0") && !v.equalsIgnoreCase("false");
    }

    private static long number(String name, long fallback) {
        Long n = whole(name);
        return n == null || n < 0 ? fallback : n;
    }

    private static Integer optionalInt(String name) {
        Long n = whole(name);
        return n == null || n != n.intValue() ? null : n.intValue();
    }

    /** The switch as a whole number, or null when unset or not a number. */
    private static Long whole(String name) {
        String v = text(name);
        if (v == null) return null;
        try {
            return Long.parseLong(v.trim());
        } catch (NumberFormatException e) {
            return null;
        }
    }
}
