package kavelund.standin;

import java.util.ArrayList;
import java.util.List;

/**
 * The canned texts the streams send. They exercise what the interface draws:
 * headings, lists, a table, fenced code, inline and display math and numbered
 * citations.
 */
final class SampleContent {
    private SampleContent() {}

    static String chatAnswer(String question) {
        String q = question.isBlank() ? "your question" : "\u201c" + oneLine(question, 80) + "\u201d";
        return "## Stand-in answer\n\n"
                + "You asked " + q + ". This reply comes from the **local server stand-in**: "
                + "canned text, no model ran.\n\n"
                + "- Runs on your machine\n- Streams in small pieces\n- Ends with usage figures\n\n"
                + "| Engine | Tokens/s | Power (W) |\n|---|---:|---:|\n| local | 42 | 14.2 |\n| cloud | 95 | n/a |\n\n"
                + "```python\ndef energy_per_token(joules, tokens):\n    return joules / max(tokens, 1)\n```\n\n"
                + "Inline math $E = P \\cdot t$ and a display formula:\n\n"
                + "$$\\sum_{i=1}^{n} x_i = \\frac{n(n+1)}{2}$$\n\n"
                + "Sources are cited by number, as in [1] and [2].\n";
    }

    static String researchAnswer(String query) {
        return "### Findings on " + oneLine(query, 60) + "\n\n"
                + "The indexed notes describe the plan in two places [1], and a later e-mail confirms "
                + "the dates [2].\n\n"
                + "| Source | Date |\n|---|---|\n| Planning notes | 2026-11-28 |\n| E-mail from Ann | 2026-12-02 |\n\n"
                + "Estimated effort: $t \\approx 3.5$ days.\n";
    }

    static String researcherChunk() {
        return "Found two relevant notes and one e-mail thread about the topic.";
    }

    static String coderChunk() {
        return "Here is a sketch:\n\n```ts\nexport function total(xs: number[]): number {\n"
                + "  return xs.reduce((a, b) => a + b, 0);\n}\n```";
    }

    static String analysis() {
        return "**Researcher Agent:** Two notes and one e-mail cover the request [1].\n\n"
                + "**Coder Agent:** A short TypeScript helper sums the values; see the code above.";
    }

    /** Cuts a text into pieces of a few words (blanks kept), as a model's tokens would arrive. */
    static List<String> pieces(String text, int wordsPerPiece) {
        List<String> out = new ArrayList<>();
        StringBuilder cur = new StringBuilder();
        int words = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            cur.append(c);
            if (c == ' ' || c == '\n') {
                if (++words >= wordsPerPiece) {
                    out.add(cur.toString());
                    cur.setLength(0);
                    words = 0;
                }
            }
        }
        if (cur.length() > 0) out.add(cur.toString());
        return out;
    }

    static int tokenEstimate(String text) {
        return Math.max(1, text.split("\\s+").length * 4 / 3);
    }

    static String oneLine(String s, int max) {
        String t = s.replaceAll("\\s+", " ").trim();
        return t.length() <= max ? t : t.substring(0, max) + "\u2026";
    }
}
