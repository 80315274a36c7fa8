package kavelund.standin;

import java.util.concurrent.TimeUnit;

/**
 * The releases that let scripted streams go on past their ["release", text]
 * pieces, one per piece, kept when they come first. A stream waits at the gate
 * that was current when it was answered; resetting the routes opens that gate
 * for good, so a stream left from earlier ends at once instead of taking the
 * releases meant for the next one.
 */
final class ReleaseGate {
    /** A stream waiting for a release that never comes goes on after this. */
    static final long BOUND_MS = 120_000;

    private long permits;
    private boolean open;

    synchronized void release(int count) {
        permits += count;
        notifyAll();
    }

    synchronized void open() {
        open = true;
        notifyAll();
    }

    /** Waits until a stream may go on past one release piece (bounded), and takes that release. */
    synchronized void pass() {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(BOUND_MS);
        try {
            while (!open && permits == 0) {
                long left = deadline - System.nanoTime();
                if (left <= 0) return;
                TimeUnit.NANOSECONDS.timedWait(this, left);
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return;
        }
        if (!open) permits -= 1;
    }
}
