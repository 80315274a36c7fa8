package kavelund.standin;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/** Collects failures so one run reports every broken case, and ends with the summary line CI reads. */
final class Check {
    private final String suite;
    private final List<String> failures = new ArrayList<>();
    private int passed;

    Check(String suite) {
        this.suite = suite;
    }

    void that(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failures.add(what);
            System.out.println("FAIL " + what);
        }
    }

    void equal(Object expected, Object actual, String what) {
        boolean ok = expected == null ? actual == null : expected.equals(actual);
        that(ok, what + ": expected <" + expected + "> but got <" + actual + ">");
    }

    /** Runs one case; an exception counts as its failure. */
    void run(String name, ThrowingRunnable body) {
        try {
            body.run();
        } catch (Throwable t) {
            failures.add(name + ": " + t);
            System.out.println("FAIL " + name + ": " + t);
        }
    }

    interface ThrowingRunnable {
        void run() throws Exception;
    }

    int finish() {
        System.out.println(suite + ": " + passed + " passed, " + failures.size() + " failed");
        return failures.isEmpty() ? 0 : 1;
    }

    /**
     * Looks up a member path such as "per_provider[0].total_cost" or
     * "agents.coordinator.skills"; returns {@link #MISSING} when absent.
     */
    static Object member(Object root, String path) {
        Object cur = root;
        for (String part : path.split("\\.")) {
            String name = part;
            Integer index = null;
            int br = part.indexOf('[');
            if (br >= 0) {
                name = part.substring(0, br);
                index = Integer.parseInt(part.substring(br + 1, part.length() - 1));
            }
            if (!name.isEmpty()) {
                if (!(cur instanceof Map<?, ?> m) || !m.containsKey(name)) return MISSING;
                cur = m.get(name);
            }
            if (index != null) {
                if (!(cur instanceof List<?> l) || l.size() <= index) return MISSING;
                cur = l.get(index);
            }
        }
        return cur;
    }

    static final Object MISSING = new Object() {
        @Override
        public String toString() {
            return "<missing>";
        }
    };
}
